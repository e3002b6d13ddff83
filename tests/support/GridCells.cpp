/*
 * Addresses grid cells by row and field name through the model's index, to read, click or paste.
 * paste() names no cell, so a click() beforehand chooses the place.
 */
#include "GridCells.h"

#include "Grid.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

namespace GridCells {

QPoint centre(Grid* g, int row, const QString& field)
{
    const QModelIndex cell = g->model()->index(row, g->columnIndex(field));
    // Scrolled first, because visualRect depends on the scroll position; its viewport coordinates
    // suit the click sent to the viewport.
    g->scrollTo(cell);
    return g->visualRect(cell).center();
}

QString shown(Grid* g, int row, const QString& field)
{
    return g->model()->index(row, g->columnIndex(field)).data().toString();
}

void click(Grid* g, int row, const QString& field)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, row, field));
    g->setFocus();
    QCoreApplication::processEvents();
}

void paste(Grid* g, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

} // namespace GridCells

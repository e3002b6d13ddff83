#include "KeyScript.h"

#include "Grid.h"
#include "Query.h"
#include "Tdm.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace KeyScript {

bool activate(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

QString focusName()
{
    QWidget* w = focused();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The grid, when the focus is on it or in its cell editor.
Grid* focusedGrid()
{
    for (QWidget* w = focused(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<Grid*>(w))
            return grid;
    return nullptr;
}

QString gridCell()
{
    Grid* grid = focusedGrid();
    if (!grid || !grid->currentIndex().isValid())
        return QStringLiteral("(no cell)");
    return grid->columnAt(grid->currentIndex().column()).fieldName;
}

void press(Qt::Key key)
{
    QWidget* target = focused();
    QVERIFY2(target, "no widget has the focus");
    QTest::keyClick(target, key);
    QCoreApplication::processEvents();
}

// Each character goes to the widget that has the focus then: the first key typed into a grid
// opens its cell editor, which takes the rest. Chinese comes from the input method, as it does
// from a clerk's keyboard.
void type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = focused();
        QVERIFY2(target, "no widget has the focus");
        if (c.unicode() < 0x80) {
            QTest::keyClicks(target, QString(c));
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(QString(c));
            QApplication::sendEvent(target, &composed);
        }
        QCoreApplication::processEvents();
    }
}

// Runs a key script: "⏎" Enter, "↓" Down, "⏎⏎line" Enter until the code cell of a new line,
// "@Name" the focus is on the widget of that name, "@grid" on the line grid, "@grid:field" on
// that cell of it;
// anything else is typed.
void run(const QStringList& script)
{
    for (const QString& step : script) {
        if (step == QStringLiteral("⏎")) {
            press(Qt::Key_Return);
        } else if (step == QStringLiteral("↓")) {
            press(Qt::Key_Down);
        } else if (step == QStringLiteral("⏎⏎line")) {
            Grid* grid = focusedGrid();
            QVERIFY2(grid, "the line grid has no focus");
            const int lines = grid->model()->rowCount();
            for (int i = 0; i < 20 && !(grid->model()->rowCount() > lines && gridCell() == QLatin1String("bh")); ++i)
                press(Qt::Key_Return);
            QCOMPARE(grid->model()->rowCount(), lines + 1);
            QCOMPARE(gridCell(), QString("bh"));
        } else if (step == QLatin1String("@grid")) {
            QVERIFY2(focusedGrid(), qPrintable("the line grid has no focus; it is on " + focusName()));
        } else if (step.startsWith(QLatin1String("@grid:"))) {
            QVERIFY2(focusedGrid(), qPrintable("the line grid has no focus; it is on " + focusName()));
            QCOMPARE(gridCell(), step.mid(6));
        } else if (step.startsWith(QLatin1Char('@'))) {
            QCOMPARE(focusName(), step.mid(1));
        } else {
            type(step);
        }
        if (QTest::currentTestFailed())
            return;
    }
}

// The stored lines of a document as "code:quantity:price", in their order.
QString storedLines(const QString& number, const QString& kind)
{
    Query lines(dm->ADOConnection1);
    lines.open("select bh, sl, dj from ywmx where dh = :dh and djlx = :kind order by id", {{"dh", number}, {"kind", kind}});
    QStringList list;
    for (lines.first(); !lines.eof(); lines.next())
        list << lines.str("bh") + ":" + QString::number(lines.field("sl").asInteger()) + ":"
                + QString::number(lines.field("dj").asFloat());
    return list.join('|');
}
} // namespace KeyScript

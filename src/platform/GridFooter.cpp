/*
 * Paints the footer by walking the grid's horizontal header in visual order and taking each cell's
 * position and width from it, so moved, resized and scrolled columns line up. Nothing is stored
 * here; values come from the grid at each paint.
 */
#include "GridFooter.h"

#include "Grid.h"

#include <QHeaderView>
#include <QPainter>

GridFooter::GridFooter(Grid* grid) : QWidget(grid), m_grid(grid)
{
    setAutoFillBackground(false);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour());
    const QColor line = palette().color(QPalette::Mid);
    QHeaderView* header = m_grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || column >= m_grid->gridColumnCount() || header->isSectionHidden(column))
            continue;
        const int x = header->sectionViewportPosition(column);
        const int w = header->sectionSize(column);
        // Columns scrolled out of sight are skipped: x = -80 with a width of 60 ends at -20, left
        // of the footer.
        if (x + w < 0 || x > width())
            continue;
        const QRect cell(x, 0, w, height());
        painter.setPen(line);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = m_grid->shownFooterValue(column);
        if (text.isEmpty())
            continue;
        const GridColumn& c = m_grid->columnAt(column);
        const Qt::Alignment align = c.footer == GridFooterKind::Text ? Qt::AlignLeft : Qt::AlignRight;
        painter.setPen(palette().color(QPalette::Text));
        const int margin = m_grid->textMargin();
        painter.drawText(cell.adjusted(margin, 0, -margin, 0), int(align | Qt::AlignVCenter), text);
    }
    // The top line goes last, over the fill and the column lines.
    painter.setPen(line);
    painter.drawLine(0, 0, width(), 0);
}

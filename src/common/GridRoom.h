#pragma once
#include "Grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <algorithm>

// A grid's name column takes the room its window has: whenever the grid or one of the other
// columns changes width, the column widens to the width the other visible columns leave in the
// grid, and never becomes narrower than it was set up. So a long name shows whole where the window
// has room for it, and the grid still scrolls sideways where it has none.
class GridRoom : public QObject {
public:
    static void give(Grid* grid, const QString& field)
    {
        if (grid && grid->columnIndex(field) >= 0)
            new GridRoom(grid, field);
    }

    // Widens (or narrows back) the column to the room there is now.
    void fit()
    {
        m_queued = false;
        if (!m_grid)
            return;
        const int own = m_grid->columnIndex(m_field);
        if (own < 0 || m_grid->isColumnHidden(own))
            return;
        int others = 0;
        for (int i = 0; i < m_grid->gridColumnCount(); ++i)
            if (i != own && !m_grid->isColumnHidden(i))
                others += m_grid->columnWidth(i);
        const int width = std::max(m_least, m_grid->viewport()->width() - others);
        if (m_grid->columnWidth(own) != width)
            m_grid->setColumnWidth(own, width);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            queueFit();
        return QObject::eventFilter(watched, event);
    }

private:
    GridRoom(Grid* grid, const QString& field) : QObject(grid), m_grid(grid), m_field(field)
    {
        m_least = grid->column(field)->width;
        grid->viewport()->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
            if (m_grid && logical != m_grid->columnIndex(m_field))
                queueFit();
        });
        queueFit();
    }

    // Once the grid has laid itself out: its scroll bars come and go with the widths.
    void queueFit()
    {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, &GridRoom::fit, Qt::QueuedConnection);
    }

    QPointer<Grid> m_grid;
    QString m_field;
    int m_least = 0;
    bool m_queued = false;
};

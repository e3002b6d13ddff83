/*
 * Adds a closed flag to order lines and sets the grid's column locks again whenever the current
 * row changes or line entry begins, because the locks belong to whole columns, not to single rows.
 */
#include "OrderDocumentWindow.h"

#include "Grid.h"
#include "Query.h"

OrderDocumentWindow::OrderDocumentWindow(QWidget* parent) : DocumentWindow(parent) {}

void OrderDocumentWindow::setupOrder(DocumentConfig config)
{
    config.lineColumns << DocumentColumn{QStringLiteral("gb"), QStringLiteral("关闭"), 40};
    // The gb column must be in the configuration by now: its grid column is used below without a
    // null check.
    setupDocument(config);
    DBGridEh1->column(QStringLiteral("gb"))->kind = GridColumnKind::CheckBox;
    DBGridEh1->applyColumns();
    connect(config.lines, &Query::currentRowChanged, this, [this](int) { ApplyLineLock(); });
}

bool OrderDocumentWindow::lineClosed() const
{
    Query* l = config().lines;
    // Without a current row the line counts as open, so an empty order's columns unlock during
    // entry.
    return l && l->isActive() && !l->isEmpty() && l->row() >= 0 && l->field(QStringLiteral("gb")).asBoolean();
}

void OrderDocumentWindow::ApplyLineLock()
{
    const bool closed = lineClosed();
    const bool editing = editState() != EditState::Browse;
    if (!closed && !editing)
        return;  // browsing: an open line stays as it is
    for (const char* f : {"bh", "dj", "hsdj", "spsl", "zk", "sl", "bz"})
        if (GridColumn* c = DBGridEh1->column(QLatin1String(f)))
            c->readOnly = closed;
    for (const char* f : {"bh", "sl"})
        if (GridColumn* c = DBGridEh1->column(QLatin1String(f)))
            c->ellipsis = editing && !closed;
    DBGridEh1->applyColumns();
}

void OrderDocumentWindow::stampLine()
{
    Query* l = config().lines;
    l->setValue(QStringLiteral("dhsl"), 0);
    l->setValue(QStringLiteral("xz"), 0);
}

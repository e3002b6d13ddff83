/*
 * Keeps the data sets and own rows of the latest print request in static storage and opens the
 * print window, for which they can be fetched by position. Both OpenPrintForm overloads go through
 * handOver, which stores everything before it opens the window. Each request replaces the one
 * before.
 */
#include "PrintService.h"

#include "GlobalState.h"
#include "PrintVariables.h"
#include "Query.h"
#include "WindowRegistry.h"

#include <QPointer>
#include <array>

namespace {
// A QPointer turns null when its query is deleted, so a late request gets nullptr instead of a
// dangling pointer.
std::array<QPointer<Query>, 4>& handedOver()
{
    static std::array<QPointer<Query>, 4> sets;
    return sets;
}

ReportOwnRows& handedOwnRows()
{
    static ReportOwnRows rows;
    return rows;
}

void handOver(Query* ds1, Query* ds2, Query* ds3, Query* ds4, const ReportOwnRows& ownRows)
{
    handedOver() = {ds1, ds2, ds3, ds4};
    handedOwnRows() = ownRows;
    if (!TakeFreshPrintVariables())
        G.PrintVarCount = 0;
    WindowRegistry::open(QStringLiteral("Tfrm_printform"));
}
} // namespace

void OpenPrintForm(Query* ds1, Query* ds2, Query* ds3, Query* ds4)
{
    handOver(ds1, ds2, ds3, ds4, ReportOwnRows());
}

void OpenPrintForm(Query* ds1, const ReportOwnRows& ownRows)
{
    handOver(ds1, nullptr, nullptr, nullptr, ownRows);
}

Query* PrintDataSet(int position)
{
    // Positions count from 1: position 4 reads index 3, and 0 or 5 gives nullptr.
    return position >= 1 && position <= 4 ? handedOver()[position - 1].data() : nullptr;
}

ReportOwnRows PrintOwnRows(int position)
{
    return position == 1 ? handedOwnRows() : ReportOwnRows();
}

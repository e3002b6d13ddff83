/*
 * Sets up the list of other receipts, kind 14. Its document window and query dialog are named by
 * string, so the compiler does not notice a name that no longer fits.
 */
#include "Tfrm_qtrkdlb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"

Tfrm_qtrkdlb::Tfrm_qtrkdlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("14"), QStringLiteral("其他入库单列表"), QStringLiteral("qtrkdlb"),
                                              QStringLiteral("0501"), QStringLiteral("rq, id"), QStringLiteral("进入其他入库单"),
                                              QStringLiteral("Tfrm_qtrkd"), QStringLiteral("Tfrm_qtrkdcx"), false);
    c.headerSource = new DataSource(c.header, this);
    setupList(c);
}

/*
 * Sets up the list of other issues, kind 15. Its document window and query dialog are named by
 * string, so the compiler does not notice a name that no longer fits.
 */
#include "Tfrm_qtckdlb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"

Tfrm_qtckdlb::Tfrm_qtckdlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("15"), QStringLiteral("其他出库单列表"), QStringLiteral("qtckdlb"),
                                              QStringLiteral("0502"), QStringLiteral("rq, id"), QStringLiteral("进入其他出库单"),
                                              QStringLiteral("Tfrm_qtckd"), QStringLiteral("Tfrm_qtckdcx"), false);
    c.headerSource = new DataSource(c.header, this);
    setupList(c);
}

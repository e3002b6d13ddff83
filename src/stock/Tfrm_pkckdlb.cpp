/*
 * Sets up the list of stock losses, whose kind 19 must agree with the document window and the
 * query dialog.
 */
#include "Tfrm_pkckdlb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"
#include "StockRules.h"

Tfrm_pkckdlb::Tfrm_pkckdlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("19"), QStringLiteral("盘亏出库单列表"), QStringLiteral("pkckdlb"),
                                              QStringLiteral("0509"), QStringLiteral("rq"), QStringLiteral("进入盘亏出库单"),
                                              QStringLiteral("Tfrm_pkckd"), QStringLiteral("Tfrm_pkckdcx"), false);
    c.headerSource = new DataSource(c.header, this);
    // The same rule as in Tfrm_pkckd, so list and window treat the counterpart kind 18 alike.
    c.rules = StockRules::countResult(QStringLiteral("18"));
    setupList(c);
}

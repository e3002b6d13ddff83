/*
 * Sets up the list of stock gains, whose kind 18 must agree with the document window and the query
 * dialog.
 */
#include "Tfrm_pyrkdlb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"
#include "StockRules.h"

Tfrm_pyrkdlb::Tfrm_pyrkdlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("18"), QStringLiteral("盘盈入库单列表"), QStringLiteral("pyrkdlb"),
                                              QStringLiteral("0508"), QStringLiteral("rq"), QStringLiteral("进入盘盈入库单"),
                                              QStringLiteral("Tfrm_pyrkd"), QStringLiteral("Tfrm_pyrkdcx"), false);
    c.headerSource = new DataSource(c.header, this);
    // The same rule as in Tfrm_pyrkd, so list and window treat the counterpart kind 19 alike.
    c.rules = StockRules::countResult(QStringLiteral("19"));
    setupList(c);
}

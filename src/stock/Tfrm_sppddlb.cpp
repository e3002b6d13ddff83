/*
 * Sets up the list window for kind 17 documents, sorted by rq and then id, on top of the shared
 * StockLists configuration.
 */
#include "Tfrm_sppddlb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"
#include "StockRules.h"

Tfrm_sppddlb::Tfrm_sppddlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("17"), QStringLiteral("商品盘点单列表"), QStringLiteral("sppddlb"),
                                              QStringLiteral("0507"), QStringLiteral("rq, id"), QStringLiteral("进入商品盘点单"),
                                              QStringLiteral("Tfrm_sppdd"), QStringLiteral("Tfrm_sppddcx"), false);
    c.headerSource = new DataSource(c.header, this);
    // Data source and rules are filled in before setupList receives the configuration.
    c.rules = StockRules::countSheet();
    setupList(c);
}

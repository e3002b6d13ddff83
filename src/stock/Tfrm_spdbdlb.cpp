/*
 * Sets up the list of transfers, kind 16. Like its query dialog it passes true as the last
 * argument, where the lists of single-warehouse documents pass false, so the two must be changed
 * together.
 */
#include "Tfrm_spdbdlb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"

Tfrm_spdbdlb::Tfrm_spdbdlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("16"), QStringLiteral("商品调拨单列表"), QStringLiteral("spdbdlb"),
                                              QStringLiteral("0505"), QStringLiteral("rq, id"), QStringLiteral("进入商品调拨单"),
                                              QStringLiteral("Tfrm_spdbd"), QStringLiteral("Tfrm_spdbdcx"), true);
    c.headerSource = new DataSource(c.header, this);
    setupList(c);
}

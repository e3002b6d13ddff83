/*
 * Sets up the list of opening stock documents, with its own refusal text for deleting an audited
 * one and an empty title for the query log.
 */
#include "Tfrm_kcqclb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"

Tfrm_kcqclb::Tfrm_kcqclb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("01"), QStringLiteral("库存期初列表"), QStringLiteral("kcqcdlb"),
                                              QStringLiteral("080101"), QStringLiteral("rq"), QStringLiteral("进入库存期初单"),
                                              QStringLiteral("Tfrm_kcqc"), QStringLiteral("Tfrm_kcqccx"), false);
    // Reads c.header, so it has to follow the call that filled c.
    c.headerSource = new DataSource(c.header, this);
    c.auditedDeleteMessage = QStringLiteral("请先进行反审核！");
    c.queryLogTitle.clear();
    setupList(c);
}

#include "Tfrm_lldlb.h"

#include "DataSource.h"
#include "Query.h"
#include "RepairRequisitions.h"
#include "StockLists.h"

Tfrm_lldlb::Tfrm_lldlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("24"), QStringLiteral("领料单列表"), QStringLiteral("lldlb"),
                                              QStringLiteral("0503"), QStringLiteral("rq, id"), QStringLiteral("进入领料单"),
                                              QStringLiteral("Tfrm_lld"), QStringLiteral("Tfrm_lldcx"), false);
    // A delete from the list re-totals the order of the requisition as the window's does.
    c.rules = RequisitionRules();
    c.headerSource = new DataSource(c.header, this);
    setupList(c);
}

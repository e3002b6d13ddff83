/*
 * Describes the list of sales returns to its base class, which receives the whole config in
 * setupList at the end.
 */
#include "Tfrm_xsthdlb.h"

#include "DataSource.h"
#include "DocumentListColumns.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_xsthdlb::Tfrm_xsthdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("11");
    c.caption = QStringLiteral("销售退货单列表");
    c.key = QStringLiteral("xsthdlb");
    c.rightStem = QStringLiteral("0203");
    c.order = QStringLiteral("rq, dh");
    c.logTitle = QStringLiteral("进入销售退货单列表");
    // These strings are the class names of the return window and its query dialog, so renaming
    // either class means changing the text here too.
    c.documentWindow = QStringLiteral("Tfrm_xsthd");
    c.queryDialog = QStringLiteral("Tfrm_xsthdcx");
    c.header = dm->query(QStringLiteral("ado_xsthd"));
    // Takes c.header as an argument, so the query has to be fetched first.
    c.headerSource = new DataSource(c.header, this);
    // The return window takes its rules from the same function, so both work under one set.
    c.rules = SalesRules::salesReturn();
    // The amounts and their sums in the money picture, as every list shows them.
    c.columns = {column("rq", "日期"),        column("dh", "单号", 110), column("wldw", "客户", 150),
                 column("bm", "部门"),        column("jbr", "经办人"),   column("ck", "仓库"),
                 column("yhzh", "付款帐户"),  amount("skje", "付款金额"), column("sh", "审核", 40),
                 column("shr", "审核人"),     amount("je", "金额"),      column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    setupList(c);
}

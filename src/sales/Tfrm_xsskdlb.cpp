/*
 * Describes the collection list to its base class, which receives the whole config in setupList at
 * the end.
 */
#include "Tfrm_xsskdlb.h"

#include "DataSource.h"
#include "DocumentListColumns.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_xsskdlb::Tfrm_xsskdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("12");
    c.caption = QStringLiteral("销售收款单列表");
    c.key = QStringLiteral("xsskdlb");
    c.rightStem = QStringLiteral("0204");
    c.order = QStringLiteral("rq, dh");
    c.logTitle = QStringLiteral("进入销售收款单");
    // These strings are the class names of the collection window and its query dialog, so renaming
    // either class means changing the text here too.
    c.documentWindow = QStringLiteral("Tfrm_xsskd");
    c.queryDialog = QStringLiteral("Tfrm_xsskdcx");
    c.header = dm->query(QStringLiteral("ado_xsskd"));
    c.headerSource = new DataSource(c.header, this);
    c.columns = {column("rq", "日期"),       column("dh", "单号", 110), column("wldw", "客户", 150),
                 column("bm", "部门"),       column("jbr", "经办人"),   column("yhzh", "收款帐户"),
                 column("pjh", "票据号"),    amount("je", "收款金额"),  column("sh", "审核", 40),
                 column("shr", "审核人"),    column("zdr", "制单人"),   column("bz", "备注", 120)};
    // The collection window takes its rules from the same function, which keeps both ways of
    // changing a collection under one set.
    c.rules = SalesRules::collection();
    setupList(c);
}

/*
 * Sets up the sales order list on the header query that the order window and its query dialog also
 * name. The rules come from SalesRules, as they do in the order window.
 */
#include "Tfrm_xsddlb.h"

#include "DataSource.h"
#include "DocumentListColumns.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_xsddlb::Tfrm_xsddlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("09");
    c.caption = QStringLiteral("销售订单列表");
    c.key = QStringLiteral("xsddlb");
    c.rightStem = QStringLiteral("0201");
    // Orders of the same date follow their id.
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入销售订单");
    // Class names given as text: renaming the window or the dialog means changing these strings as
    // well.
    c.documentWindow = QStringLiteral("Tfrm_xsdd");
    c.queryDialog = QStringLiteral("Tfrm_xsddcx");
    c.header = dm->query(QStringLiteral("ado_xsdd"));
    c.headerSource = new DataSource(c.header, this);
    c.rules = SalesRules::order();
    // Each column starts with its header field; skje appears as the deposit and je as the order
    // total.
    c.columns = {column("rq", "日期"),        column("dh", "单号", 110), column("wldw", "客户", 150),
                 column("bm", "部门"),        column("jbr", "经办人"),   column("ck", "仓库"),
                 column("yhzh", "收款帐户"),  amount("skje", "预收金额"), amount("je", "金额"),
                 column("sh", "审核", 40),    column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    setupList(c);
}

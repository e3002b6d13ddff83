/*
 * Describes the list of opening payables in one DocumentListConfig and hands it to setupList. Kind
 * 03 and the header query ado_yfqc are shared with Tfrm_yfqcd and Tfrm_yfqccx and have to stay the
 * same in all three.
 */
#include "Tfrm_yfqclb.h"

#include "DataSource.h"
#include "PurchaseLists.h"
#include "Tdm.h"

Tfrm_yfqclb::Tfrm_yfqclb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace PurchaseLists;
    DocumentListConfig c;
    c.kind = QStringLiteral("03");
    c.caption = QStringLiteral("应付期初列表");
    c.key = QStringLiteral("yfqcdlb");
    c.rightStem = QStringLiteral("080103");
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入应付期初单");
    c.documentWindow = QStringLiteral("Tfrm_yfqcd");
    c.queryDialog = QStringLiteral("Tfrm_yfqccx");
    c.header = dm->query(QStringLiteral("ado_yfqc"));
    c.headerSource = new DataSource(c.header, this);
    // Tfrm_yfqcd sets no line query, so these documents consist of their header alone.
    c.hasLines = false;
    c.rules = DocumentRules::withoutFollowUps();
    c.columns = {column("rq", "日期"),       column("dh", "单号", 110), column("wldw", "供应商", 150),
                 column("bm", "部门"),       column("jbr", "经办人"),   amount("je", "金额"),
                 column("sh", "审核", 40),   column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    setupList(c);
}

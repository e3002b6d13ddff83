/*
 * Describes the list of other payments in one DocumentListConfig and hands it to setupList. It
 * shares the header query ado_qtfkd and kind 27 with its payment window and query dialog.
 */
#include "Tfrm_qtfkdlb.h"

#include "DataSource.h"
#include "PurchaseLists.h"
#include "Tdm.h"

Tfrm_qtfkdlb::Tfrm_qtfkdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace PurchaseLists;
    DocumentListConfig c;
    c.kind = QStringLiteral("27");
    c.caption = QStringLiteral("其他付款单列表");
    c.key = QStringLiteral("qtfkdlb");
    c.rightStem = QStringLiteral("0105");
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入其他付款单");
    c.documentWindow = QStringLiteral("Tfrm_qtfkd");
    c.queryDialog = QStringLiteral("Tfrm_qtfkdcx");
    c.header = dm->query(QStringLiteral("ado_qtfkd"));
    c.headerSource = new DataSource(c.header, this);
    // Tfrm_qtfkd configures no line query, so the list must not expect lines for these documents
    // either.
    c.hasLines = false;
    c.rules = DocumentRules::withoutFollowUps();
    c.columns = {column("rq", "日期"),       column("dh", "单号", 110), column("wldw", "供应商", 150),
                 column("bm", "部门"),       column("jbr", "经办人"),   column("yhzh", "付款帐户"),
                 amount("je", "付款金额"),   column("sh", "审核", 40),  column("shr", "审核人"),
                 column("zdr", "制单人"),    column("bz", "备注", 120)};
    setupList(c);
}

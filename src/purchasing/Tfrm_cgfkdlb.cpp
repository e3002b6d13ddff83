/*
 * Describes the purchase payment list in one DocumentListConfig and hands it to setupList as the
 * last step. The payment window and the query dialog are tied in by class name only, and the
 * dialog asks dm for the same ado_cgfkd query as this list.
 */
#include "Tfrm_cgfkdlb.h"

#include "DataSource.h"
#include "PurchaseLists.h"
#include "PurchaseRules.h"
#include "Tdm.h"

Tfrm_cgfkdlb::Tfrm_cgfkdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace PurchaseLists;
    DocumentListConfig c;
    c.kind = QStringLiteral("08");
    c.caption = QStringLiteral("采购付款单列表");
    c.key = QStringLiteral("cgfkdlb");
    c.rightStem = QStringLiteral("0104");
    c.order = QStringLiteral("rq, dh");
    c.logTitle = QStringLiteral("进入采购付款单");
    c.documentWindow = QStringLiteral("Tfrm_cgfkd");
    c.queryDialog = QStringLiteral("Tfrm_cgfkdcx");
    c.header = dm->query(QStringLiteral("ado_cgfkd"));
    c.headerSource = new DataSource(c.header, this);
    c.columns = {column("rq", "日期"),       column("dh", "单号", 110),  column("wldw", "供应商", 150),
                 column("bm", "部门"),       column("jbr", "经办人"),    column("yhzh", "付款帐户"),
                 column("pjh", "票据号"),    amount("je", "付款金额"),   column("sh", "审核", 40),
                 column("shr", "审核人"),    column("zdr", "制单人"),    column("bz", "备注", 120)};
    // A payment also touches the receipts and returns it settles, so the list needs the payment's
    // own rules, not the withoutFollowUps of the other payment list.
    c.rules = PurchaseRules::payment();
    setupList(c);
}

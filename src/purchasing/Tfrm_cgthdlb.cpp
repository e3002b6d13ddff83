/*
 * Describes the purchase return list in one DocumentListConfig and hands it to setupList. The
 * return window, the query dialog and this list all ask dm for ado_cgthd and use kind 07, so a
 * change to either has to be made in all three.
 */
#include "Tfrm_cgthdlb.h"

#include "DataSource.h"
#include "PurchaseLists.h"
#include "PurchaseRules.h"
#include "Tdm.h"

Tfrm_cgthdlb::Tfrm_cgthdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace PurchaseLists;
    DocumentListConfig c;
    c.kind = QStringLiteral("07");
    c.caption = QStringLiteral("采购退货单列表");
    c.key = QStringLiteral("cgthdlb");
    c.rightStem = QStringLiteral("0103");
    c.order = QStringLiteral("rq, dh");
    c.logTitle = QStringLiteral("进入采购退货单列表");
    c.documentWindow = QStringLiteral("Tfrm_cgthd");
    c.queryDialog = QStringLiteral("Tfrm_cgthdcx");
    c.header = dm->query(QStringLiteral("ado_cgthd"));
    c.headerSource = new DataSource(c.header, this);
    c.columns = {column("rq", "日期"),        column("dh", "单号", 110), column("wldw", "供应商", 150),
                 column("bm", "部门"),        column("jbr", "经办人"),   column("ck", "仓库"),
                 column("yhzh", "收款帐户"),  amount("fkje", "收款金额"), amount("je", "金额"),
                 column("sh", "审核", 40),    column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    // The same rules as in Tfrm_cgthd, so that a return is treated alike whether it is handled
    // from the list or from its window.
    c.rules = PurchaseRules::purchaseReturn();
    setupList(c);
}

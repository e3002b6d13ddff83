/*
 * Sets up the list of purchase receipts, which opens Tfrm_cgd for a document and Tfrm_cgdcx for
 * filtering, both by registered name. It shares ado_cgd with these two.
 */
#include "Tfrm_cgdlb.h"

#include "DataSource.h"
#include "PurchaseLists.h"
#include "PurchaseRules.h"
#include "Tdm.h"

Tfrm_cgdlb::Tfrm_cgdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace PurchaseLists;
    DocumentListConfig c;
    c.kind = QStringLiteral("06");
    c.caption = QStringLiteral("采购入库单列表");
    c.key = QStringLiteral("cgdlb");
    // The receipt window has the same stem, so the two stay under one right.
    c.rightStem = QStringLiteral("0102");
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入采购单");
    c.documentWindow = QStringLiteral("Tfrm_cgd");
    c.queryDialog = QStringLiteral("Tfrm_cgdcx");
    c.header = dm->query(QStringLiteral("ado_cgd"));
    c.headerSource = new DataSource(c.header, this);
    c.columns = {column("rq", "日期"),        column("dh", "单号", 110), column("wldw", "供应商", 150),
                 column("bm", "部门"),        column("jbr", "经办人"),   column("ck", "仓库"),
                 column("yhzh", "付款帐户"),  amount("fkje", "付款金额"), amount("je", "金额"),
                 column("sh", "审核", 40),    column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    // These are the receipt window's own rules, so a receipt is treated alike from either place.
    c.rules = PurchaseRules::receipt();
    setupList(c);
}

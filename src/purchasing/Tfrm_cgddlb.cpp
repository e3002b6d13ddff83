/*
 * Sets up the list of purchase orders, which opens Tfrm_cgdd for a document and Tfrm_cgddcx for
 * filtering, both by registered name. List, document and filter dialog all ask dm for ado_cgdd.
 */
#include "Tfrm_cgddlb.h"

#include "DataSource.h"
#include "PurchaseLists.h"
#include "PurchaseRules.h"
#include "Tdm.h"

Tfrm_cgddlb::Tfrm_cgddlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace PurchaseLists;
    DocumentListConfig c;
    c.kind = QStringLiteral("05");
    c.caption = QStringLiteral("采购订单列表");
    c.key = QStringLiteral("cgddlb");
    c.rightStem = QStringLiteral("0101");
    // Orders of one date follow id here, whereas the query dialog sorts them by dh.
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入采购订单");
    c.documentWindow = QStringLiteral("Tfrm_cgdd");
    c.queryDialog = QStringLiteral("Tfrm_cgddcx");
    c.header = dm->query(QStringLiteral("ado_cgdd"));
    c.headerSource = new DataSource(c.header, this);
    // Apart from the tick column xz, these fields match the cgddlb display format.
    c.columns = {column("rq", "日期"),        column("dh", "单号", 110), column("wldw", "供应商", 150),
                 column("bm", "部门"),        column("jbr", "经办人"),   column("ck", "仓库"),
                 column("yhzh", "付款帐户"),  amount("fkje", "预付金额"), amount("je", "金额"),
                 column("sh", "审核", 40),    column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    c.rules = PurchaseRules::order();
    setupList(c);
}

#include "Tfrm_cgddlb.h"

#include "DataSource.h"
#include "PurchaseLists.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_cgdd.h"

Tfrm_cgddlb::Tfrm_cgddlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace PurchaseLists;
    DocumentListConfig c;
    c.kind = QStringLiteral("05");
    c.caption = QStringLiteral("采购订单列表");
    c.key = QStringLiteral("cgddlb");
    c.rightStem = QStringLiteral("0101");
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入采购订单");
    c.documentWindow = QStringLiteral("Tfrm_cgdd");
    c.queryDialog = QStringLiteral("Tfrm_cgddcx");
    c.header = dm->query(QStringLiteral("ado_cgdd"));
    c.headerSource = new DataSource(c.header, this);
    c.columns = {column("rq", "日期"),        column("dh", "单号", 110), column("wldw", "供应商", 150),
                 column("bm", "部门"),        column("jbr", "经办人"),   column("ck", "仓库"),
                 column("yhzh", "付款帐户"),  amount("fkje", "预付金额"), amount("je", "金额"),
                 column("sh", "审核", 40),    column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    c.referencedChangeMessage = QStringLiteral("单据已被执行，不能修改！");
    c.referencedDeleteMessage = QStringLiteral("单据已被执行，不能删除！");
    setupList(c);
}

bool Tfrm_cgddlb::checkDelete()
{
    Query* h = config().header;
    return Tfrm_cgdd::prepaymentCoversDelete(h->str(QStringLiteral("wlid")), h->field(QStringLiteral("fkje")).asFloat());
}

/*
 * Describes the delivery list to its base class, which does the work once setupList has received
 * the filled-in config.
 */
#include "Tfrm_xsdlb.h"

#include "DataSource.h"
#include "DocumentListColumns.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_xsdlb::Tfrm_xsdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("10");
    c.caption = QStringLiteral("销售出库单列表");
    c.key = QStringLiteral("xsdlb");
    c.rightStem = QStringLiteral("0202");
    // Rows of the same date fall back to id, not to the document number as in the collection and
    // return lists.
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入销售单");
    // The window and the dialog are named by text, so the compiler does not notice when such a
    // name no longer fits.
    c.documentWindow = QStringLiteral("Tfrm_xsd");
    c.queryDialog = QStringLiteral("Tfrm_xsdcx");
    c.header = dm->query(QStringLiteral("ado_xsd"));
    c.headerSource = new DataSource(c.header, this);
    c.rules = SalesRules::delivery();
    c.columns = {column("rq", "日期"),        column("dh", "单号", 110), column("wldw", "客户", 150),
                 column("bm", "部门"),        column("jbr", "经办人"),   column("ck", "仓库"),
                 column("yhzh", "收款帐户"),  amount("skje", "收款金额"), amount("je", "金额"),
                 column("sh", "审核", 40),    column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    setupList(c);
}

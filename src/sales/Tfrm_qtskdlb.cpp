/*
 * Sets up the list of other receipts on the same header query and kind as the document window. The
 * constructor only fills a configuration; DocumentListWindow does the work from there.
 */
#include "Tfrm_qtskdlb.h"

#include "DataSource.h"
#include "DocumentListColumns.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_qtskdlb::Tfrm_qtskdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("26");
    c.caption = QStringLiteral("其他收款单列表");
    c.key = QStringLiteral("qtskdlb");
    c.rightStem = QStringLiteral("0205");
    // The id settles the order of receipts that share a date.
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入其他收款单");
    // The window and the dialog are given by class name as text, so renaming either class means
    // changing these strings too.
    c.documentWindow = QStringLiteral("Tfrm_qtskd");
    c.queryDialog = QStringLiteral("Tfrm_qtskdcx");
    c.header = dm->query(QStringLiteral("ado_qtskd"));
    c.headerSource = new DataSource(c.header, this);
    c.hasLines = false;
    // Tfrm_qtskd takes the same rules, which keeps list and window in agreement.
    c.rules = DocumentRules::withoutFollowUps();
    c.columns = {column("rq", "日期"),       column("dh", "单号", 110), column("wldw", "客户", 150),
                 column("bm", "部门"),       column("jbr", "经办人"),   column("yhzh", "收款帐户"),
                 amount("je", "收款金额"),   column("sh", "审核", 40),  column("shr", "审核人"),
                 column("zdr", "制单人"),    column("bz", "备注", 120)};
    setupList(c);
}

/*
 * Describes the list of opening receivables to its base class, which receives the whole config in
 * setupList at the end.
 */
#include "Tfrm_ysqclb.h"

#include "DataSource.h"
#include "DocumentListColumns.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_ysqclb::Tfrm_ysqclb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("02");
    c.caption = QStringLiteral("应收期初列表");
    c.key = QStringLiteral("ysqcdlb");
    c.rightStem = QStringLiteral("080102");
    // Rows of the same date follow their id, whereas the query dialog Tfrm_ysqccx sorts them by
    // document number.
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入应收期初单");
    c.documentWindow = QStringLiteral("Tfrm_ysqcd");
    c.queryDialog = QStringLiteral("Tfrm_ysqccx");
    c.header = dm->query(QStringLiteral("ado_ysqc"));
    c.headerSource = new DataSource(c.header, this);
    // Matches Tfrm_ysqcd, which sets up a header query and no line query.
    c.hasLines = false;
    c.rules = DocumentRules::withoutFollowUps();
    c.columns = {column("rq", "日期"),       column("dh", "单号", 110), column("wldw", "客户", 150),
                 column("bm", "部门"),       column("jbr", "经办人"),   amount("je", "金额"),
                 column("sh", "审核", 40),   column("shr", "审核人"),   column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    setupList(c);
}

/*
 * Lists retail sales and returns line by line and opens the document behind a row. The constructor
 * hands the window's description to setupReport, but no data is read at that point. Tfrm_lsdjylbcx
 * takes the text of statement(), appends its filters and the order, and runs it into this report.
 * drillDown then uses the kind and number of the current row to load that document's lines for
 * Tfrm_lsdjmx.
 */
#include "Tfrm_lsdjylb.h"

#include "Query.h"
#include "Tdm.h"
#include "Tfrm_lsdjmx.h"
#include "WindowRegistry.h"

Tfrm_lsdjylb::Tfrm_lsdjylb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("零售单据一览表");
    c.key = QStringLiteral("lsdjylb");
    c.rightStem = QStringLiteral("0304");
    c.queryDialog = QStringLiteral("Tfrm_lsdjylbcx");
    c.result = dm->query(QStringLiteral("ado_lsdjylb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_lsdjylb::columns()
{
    using namespace ReportColumns;
    // The first argument of each entry is a field name and has to match a column or alias selected
    // in statement().
    return {totalLabel("rq", "日期", 90), text("dh", "单号", 120),       text("ck", "仓库", 90),
            text("bh", "商品编号", 90),   text("mc", "商品名称", 150),   text("gg", "规格", 80),
            text("js", "件数", 70),       centred("dw", "单位", 40),     quantity("sl", "数量", 60),
            text("dj", "单价", 70),       text("zk", "折扣", 50),        amount("je", "金额"),
            amount("zkje", "折扣金额")};
}

QString Tfrm_lsdjylb::statement()
{
    // je is worked out again from quantity, price and discount (0 for a header without lines),
    // zkje is the stored line amount; a return's figures are negative. The pack text of a retail
    // line is its quantity and unit.
    const QString count = QStringLiteral("cast(abs(%1) as integer) || coalesce(%2, '')");
    // The left join keeps a header that has no lines. js joins the non-zero pack counts: bbz 2 of
    // 箱 and sjs 3 of 个 give "2箱3个"; with all three zero, sl 5 gives "5个". For je, sl 2, dj 10 and
    // zk 90 make 18 on kind '13' and -18 on '23'. djlx, wldw and yhzh are not grid columns:
    // drillDown needs the first, the labels of Tfrm_lsdjmx the others.
    return QStringLiteral(
               "select a.rq, a.dh, a.djlx, a.wldw, a.yhzh, a.ck, a.zdr, b.bh, b.mc, b.gg, b.dw,"
               " (case when b.bbz <> 0 then %1 else '' end) || (case when b.sbz <> 0 then %2 else '' end)"
               " || (case when b.sjs <> 0 then %3 else '' end)"
               " || (case when b.sjs = 0 and b.sl <> 0 and b.bbz = 0 and b.sbz = 0 then %4 else '' end) as js,"
               " (case when a.djlx = '13' then b.sl else -b.sl end) as sl, b.dj, b.zk,"
               " (case when a.djlx = '13' then 1 else -1 end) * coalesce(b.sl * b.dj * (b.zk / 100.0), 0) as je,"
               " (case when a.djlx = '13' then b.je else -b.je end) as zkje"
               " from ywhz a left join ywmx b on b.dh = a.dh and b.djlx = a.djlx"
               " where a.djlx in ('13', '23') and a.rq >= :from and a.rq <= :to")
        .arg(count.arg(QStringLiteral("b.bbz"), QStringLiteral("b.bdw")),
             count.arg(QStringLiteral("b.sbz"), QStringLiteral("b.sdw")),
             count.arg(QStringLiteral("b.sjs"), QStringLiteral("b.dw")),
             count.arg(QStringLiteral("b.sl"), QStringLiteral("b.dw")));
}

void Tfrm_lsdjylb::drillDown()
{
    // The row's own kind: a return shows its lines too.
    Query* lines = dm->query(QStringLiteral("ado_lsdjmx"));
    // The query is shared with the detail window's grid, so the lines of the previous document are
    // dropped before the new ones are loaded.
    lines->close();
    lines->open(QStringLiteral("select * from ywmx where djlx = :k and dh = :dh order by id"),
                {{"k", result()->str(QStringLiteral("djlx")).trimmed()}, {"dh", result()->str(QStringLiteral("dh")).trimmed()}});
    // Opened last, when the lines are already in the query the window's grid is bound to.
    WindowRegistry::open(QStringLiteral("Tfrm_lsdjmx"));
}

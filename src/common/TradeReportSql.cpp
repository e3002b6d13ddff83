#include "TradeReportSql.h"

#include "ReportSql.h"

namespace TradeReportSql {
namespace {

QVariantMap dates(const QDate& from, const QDate& to)
{
    return {{"from", from.toString(Qt::ISODate)}, {"to", to.toString(Qt::ISODate)}};
}

// The goods columns of a per-code sum `s` beside the goods file `g`: the file's current name and
// units, the lines' own where the goods is no longer on file (`lineText` gives those: of a column
// of the lines, the expression of its value for the code).
QString goodsColumns(const std::function<QString(const char*)>& lineText)
{
    const auto text = [&](const char* file, const char* line) {
        return QStringLiteral("coalesce(g.%1, %2)").arg(QLatin1String(file), lineText(line));
    };
    const QString unit = text("dw", "dw");
    return QStringLiteral("s.bh, %1 as mc, %2 as gg, %3 as lxbm, %4 as lxmc, %5 as dw, %6 as js")
        .arg(text("spmc", "mc"), text("gg", "gg"), text("lxbm", "lxbm"), text("lxmc", "lxmc"), unit,
             ReportSql::packText(QStringLiteral("s.bbz"), text("bdw", "bdw"), QStringLiteral("s.sbz"),
                                 text("sdw", "sdw"), QStringLiteral("s.sjs"), QStringLiteral("s.tsl"), unit));
}

// The lines' text of a per-code sum that carries it (as `kGroupGoods` gives it).
QString summedText(const char* column)
{
    return QStringLiteral("s.%1").arg(QLatin1String(column));
}

// The pack columns summed per code from the view `v`.
const char* const kGroupPacks = "v.bh, sum(v.bbz) as bbz, sum(v.sbz) as sbz, sum(v.sjs) as sjs, sum(v.sl) as tsl";
// The goods and pack columns summed per code from the view `v`.
const char* const kGroupGoods = "v.bh, max(v.mc) as mc, max(v.gg) as gg, max(v.lxbm) as lxbm, max(v.lxmc) as lxmc,"
                                " max(v.dw) as dw, max(v.bdw) as bdw, max(v.sdw) as sdw, sum(v.bbz) as bbz,"
                                " sum(v.sbz) as sbz, sum(v.sjs) as sjs, sum(v.sl) as tsl";

QString linePack(const QString& t)
{
    return ReportSql::packText(t + QStringLiteral(".bbz"), t + QStringLiteral(".bdw"), t + QStringLiteral(".sbz"),
                               t + QStringLiteral(".sdw"), t + QStringLiteral(".sjs"), t + QStringLiteral(".sl"),
                               t + QStringLiteral(".dw"));
}

} // namespace

FilterSql orderDetail(const Trade& t, const QDate& from, const QDate& to, const Conditions& conditions)
{
    FilterSql sql(QStringLiteral("select b.rq, a.dh, b.wlid, b.wldw, b.bmid, b.bm, b.jbrid, b.jbr, a.bh, a.mc, a.gg,"
                                 " a.lxbm, a.lxmc, b.ckid, b.ck, a.dw, a.sl, a.dj, a.spsl, a.zk, a.je, a.hsdj, a.hsje,"
                                 " a.se, c.sl as dhsl, d.rq as dhrq, a.bbz, a.bdw, a.sbz, a.sdw, a.sjs, %1 as js,"
                                 " b.zdrid, b.zdr"
                                 " from ywmx a join ywhz b on b.dh = a.dh and b.djlx = a.djlx"
                                 " left join ywmx c on c.djlx = '%2' and c.%3 = a.dh || cast(a.id as text)"
                                 " left join ywhz d on d.dh = c.dh and d.djlx = c.djlx"
                                 " where a.djlx = '%4' and b.rq >= :from and b.rq <= :to")
                      .arg(linePack(QStringLiteral("a")), QLatin1String(t.movement), QLatin1String(t.orderLink),
                           QLatin1String(t.order)),
                  dates(from, to));
    conditions(sql);
    sql.add(QStringLiteral(" order by b.rq, b.id, a.id, c.id"));
    return sql;
}

FilterSql orderSummary(const Trade& t, const QDate& from, const QDate& to, bool outstanding, const Conditions& conditions)
{
    FilterSql sql(QStringLiteral("select %1, s.sl, s.je, s.hsje, s.se, s.thse, s.dhsl%2 from (select %3,"
                                 " sum(case when v.sl > 0 then v.sl else 0 end) as sl,"
                                 " sum(case when v.je > 0 then v.je else 0 end) as je,"
                                 " sum(case when v.hsje > 0 then v.hsje else 0 end) as hsje,"
                                 " sum(case when v.se > 0 then v.se else 0 end) as se,"
                                 " sum(case when v.se < 0 then v.se else 0 end) as thse,"
                                 " sum(coalesce(v.dhsl, 0)) as dhsl"
                                 " from %4 v where v.rq >= :from and v.rq <= :to")
                      .arg(goodsColumns(summedText), outstanding ? QStringLiteral(", s.sl - s.dhsl as wdhsl") : QString(),
                           QLatin1String(kGroupGoods), QLatin1String(t.orderView)),
                  dates(from, to));
    conditions(sql);
    sql.add(QStringLiteral(" group by v.bh) s left join spda g on g.bh = s.bh order by s.bh"));
    return sql;
}

FilterSql detail(const Trade& t, const QDate& from, const QDate& to, const Conditions& conditions)
{
    // A return line counts against the movement: its quantity and amounts negative, so that the
    // detail's totals are the summary's movement less its returns.
    const auto signedColumn = [&t](const char* column) {
        return QStringLiteral("case when v.djlx = '%1' then -v.%2 else v.%2 end as %2")
            .arg(QLatin1String(t.ret), QLatin1String(column));
    };
    FilterSql sql(QStringLiteral("select v.rq, v.dh, v.djlx, v.wlid, v.wldw, v.bmid, v.bm, v.jbrid, v.jbr, v.bh, v.mc,"
                                 " v.gg, v.lxbm, v.lxmc, v.ckid, v.ck, v.dw, %3, v.dj, v.spsl, v.zk, %4, v.hsdj,"
                                 " %5, %6, v.bbz, v.bdw, v.sbz, v.sdw, v.sjs, %1 as js, v.zdrid, v.zdr"
                                 " from %2 v where v.rq >= :from and v.rq <= :to")
                      .arg(linePack(QStringLiteral("v")), QLatin1String(t.linesView), signedColumn("sl"),
                           signedColumn("je"), signedColumn("hsje"), signedColumn("se")),
                  dates(from, to));
    conditions(sql);
    sql.add(QStringLiteral(" order by v.rq, v.dh, v.id"));
    return sql;
}

FilterSql summary(const Trade& t, const QDate& from, const QDate& to, const Conditions& conditions)
{
    const auto sum = [](const char* kind, const char* column, const char* as) {
        return QStringLiteral(", sum(case when v.djlx = '%1' then v.%2 else 0 end) as %3")
            .arg(QLatin1String(kind), QLatin1String(column), QLatin1String(as));
    };
    // The lines of the report, and the figures summed per code over them. A goods no longer on
    // file takes its text from the same lines, read for its code alone: summing the texts with the
    // figures would sort every line's texts for the few codes that need them.
    FilterSql lines(QStringLiteral(" from %1 v where v.rq >= :from and v.rq <= :to").arg(QLatin1String(t.linesView)),
                    dates(from, to));
    conditions(lines);
    const auto lineText = [&lines](const char* column) {
        return QStringLiteral("(select max(v.%1)%2 and v.bh = s.bh)").arg(QLatin1String(column), lines.sql());
    };
    FilterSql sql(QStringLiteral("select %1, s.sl, s.je, s.hsje, s.se, s.thsl, s.thje, s.hsthje, s.thse from (select %2")
                          .arg(goodsColumns(lineText), QLatin1String(kGroupPacks))
                      + sum(t.movement, "sl", "sl") + sum(t.movement, "je", "je") + sum(t.movement, "hsje", "hsje")
                      + sum(t.movement, "se", "se") + sum(t.ret, "sl", "thsl") + sum(t.ret, "je", "thje")
                      + sum(t.ret, "hsje", "hsthje") + sum(t.ret, "se", "thse") + lines.sql(),
                  lines.params());
    sql.add(QStringLiteral(" group by v.bh) s left join spda g on g.bh = s.bh order by s.bh"));
    return sql;
}

Conditions goods(const QString& column, const QString& code)
{
    return [column, code](FilterSql& sql) {
        sql.add(QStringLiteral(" and %1 = :bh").arg(column), {{"bh", code.trimmed()}});
    };
}

QList<ReportFilterRow> filterRows(const QString& header, const QString& line)
{
    return {{ReportFilter::Department, header + QStringLiteral("bm")},
            {ReportFilter::Handler, header + QStringLiteral("jbr")},
            {ReportFilter::Warehouse, header + QStringLiteral("ck")},
            {ReportFilter::Supplier, header + QStringLiteral("wldw")},
            {ReportFilter::Category, line + QStringLiteral("lxbm")},
            {ReportFilter::GoodsCode, line + QStringLiteral("bh")},
            {ReportFilter::GoodsName, line + QStringLiteral("mc")},
            {ReportFilter::Maker, header + QStringLiteral("zdr")}};
}

} // namespace TradeReportSql

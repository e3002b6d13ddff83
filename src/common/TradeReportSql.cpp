#include "TradeReportSql.h"

#include "ReportSql.h"

namespace TradeReportSql {
namespace {

QVariantMap dates(const QDate& from, const QDate& to)
{
    return {{"from", from.toString(Qt::ISODate)}, {"to", to.toString(Qt::ISODate)}};
}

// The goods columns of a per-code sum `s` beside the goods file `g`: the file's current name and
// units, the lines' own where the goods is no longer on file.
QString goodsColumns()
{
    return QStringLiteral("s.bh, coalesce(g.spmc, s.mc) as mc, coalesce(g.gg, s.gg) as gg,"
                          " coalesce(g.lxbm, s.lxbm) as lxbm, coalesce(g.lxmc, s.lxmc) as lxmc,"
                          " coalesce(g.dw, s.dw) as dw, %1 as js")
        .arg(ReportSql::packText(QStringLiteral("s.bbz"), QStringLiteral("coalesce(g.bdw, s.bdw)"),
                                 QStringLiteral("s.sbz"), QStringLiteral("coalesce(g.sdw, s.sdw)"),
                                 QStringLiteral("s.sjs"), QStringLiteral("s.tsl"),
                                 QStringLiteral("coalesce(g.dw, s.dw)")));
}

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
                      .arg(goodsColumns(), outstanding ? QStringLiteral(", s.sl - s.dhsl as wdhsl") : QString(),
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
    FilterSql sql(QStringLiteral("select %1, s.sl, s.je, s.hsje, s.se, s.thsl, s.thje, s.hsthje, s.thse from (select %2")
                          .arg(goodsColumns(), QLatin1String(kGroupGoods))
                      + sum(t.movement, "sl", "sl") + sum(t.movement, "je", "je") + sum(t.movement, "hsje", "hsje")
                      + sum(t.movement, "se", "se") + sum(t.ret, "sl", "thsl") + sum(t.ret, "je", "thje")
                      + sum(t.ret, "hsje", "hsthje") + sum(t.ret, "se", "thse")
                      + QStringLiteral(" from %1 v where v.rq >= :from and v.rq <= :to").arg(QLatin1String(t.linesView)),
                  dates(from, to));
    conditions(sql);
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

#include "PurchaseReportSql.h"

#include "ReportSql.h"

namespace PurchaseReportSql {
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

FilterSql orderDetail(const QDate& from, const QDate& to, const Conditions& conditions)
{
    FilterSql sql(QStringLiteral("select b.rq, a.dh, b.wlid, b.wldw, b.bmid, b.bm, b.jbrid, b.jbr, a.bh, a.mc, a.gg,"
                                 " a.lxbm, a.lxmc, b.ckid, b.ck, a.dw, a.sl, a.dj, a.spsl, a.zk, a.je, a.hsdj, a.hsje,"
                                 " a.se, c.sl as dhsl, d.rq as dhrq, a.bbz, a.bdw, a.sbz, a.sdw, a.sjs, %1 as js,"
                                 " b.zdrid, b.zdr"
                                 " from ywmx a join ywhz b on b.dh = a.dh and b.djlx = a.djlx"
                                 " left join ywmx c on c.djlx = '06' and c.cgddh = a.dh || cast(a.id as text)"
                                 " left join ywhz d on d.dh = c.dh and d.djlx = c.djlx"
                                 " where a.djlx = '05' and b.rq >= :from and b.rq <= :to")
                      .arg(linePack(QStringLiteral("a"))),
                  dates(from, to));
    conditions(sql);
    sql.add(QStringLiteral(" order by b.rq, b.id, a.id, c.id"));
    return sql;
}

FilterSql orderSummary(const QDate& from, const QDate& to, bool outstanding, const Conditions& conditions)
{
    FilterSql sql(QStringLiteral("select %1, s.sl, s.je, s.hsje, s.se, s.thse, s.dhsl%2 from (select %3,"
                                 " sum(case when v.sl > 0 then v.sl else 0 end) as sl,"
                                 " sum(case when v.je > 0 then v.je else 0 end) as je,"
                                 " sum(case when v.hsje > 0 then v.hsje else 0 end) as hsje,"
                                 " sum(case when v.se > 0 then v.se else 0 end) as se,"
                                 " sum(case when v.se < 0 then v.se else 0 end) as thse,"
                                 " sum(coalesce(v.dhsl, 0)) as dhsl"
                                 " from cgddmxb v where v.rq >= :from and v.rq <= :to")
                      .arg(goodsColumns(), outstanding ? QStringLiteral(", s.sl - s.dhsl as wdhsl") : QString(),
                           QLatin1String(kGroupGoods)),
                  dates(from, to));
    conditions(sql);
    sql.add(QStringLiteral(" group by v.bh) s left join spda g on g.bh = s.bh order by s.bh"));
    return sql;
}

FilterSql purchaseDetail(const QDate& from, const QDate& to, const Conditions& conditions)
{
    FilterSql sql(QStringLiteral("select v.rq, v.dh, v.djlx, v.wlid, v.wldw, v.bmid, v.bm, v.jbrid, v.jbr, v.bh, v.mc,"
                                 " v.gg, v.lxbm, v.lxmc, v.ckid, v.ck, v.dw, v.sl, v.dj, v.spsl, v.zk, v.je, v.hsdj,"
                                 " v.hsje, v.se, v.bbz, v.bdw, v.sbz, v.sdw, v.sjs, %1 as js, v.zdrid, v.zdr"
                                 " from cgmxb v where v.rq >= :from and v.rq <= :to")
                      .arg(linePack(QStringLiteral("v"))),
                  dates(from, to));
    conditions(sql);
    sql.add(QStringLiteral(" order by v.rq, v.dh, v.id"));
    return sql;
}

FilterSql purchaseSummary(const QDate& from, const QDate& to, const Conditions& conditions)
{
    const auto sum = [](const char* kind, const char* column, const char* as) {
        return QStringLiteral(", sum(case when v.djlx = '%1' then v.%2 else 0 end) as %3")
            .arg(QLatin1String(kind), QLatin1String(column), QLatin1String(as));
    };
    FilterSql sql(QStringLiteral("select %1, s.sl, s.je, s.hsje, s.se, s.thsl, s.thje, s.hsthje, s.thse from (select %2")
                          .arg(goodsColumns(), QLatin1String(kGroupGoods))
                      + sum("06", "sl", "sl") + sum("06", "je", "je") + sum("06", "hsje", "hsje") + sum("06", "se", "se")
                      + sum("07", "sl", "thsl") + sum("07", "je", "thje") + sum("07", "hsje", "hsthje")
                      + sum("07", "se", "thse") + QStringLiteral(" from cgmxb v where v.rq >= :from and v.rq <= :to"),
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

} // namespace PurchaseReportSql

#include "Tfrm_szxmhzbcx.h"

#include "FilterSql.h"
#include "Tfrm_szxmhzb.h"
#include "WindowRegistry.h"

Tfrm_szxmhzbcx::Tfrm_szxmhzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::ItemType, {}}, {ReportFilter::ItemName, {}}};
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
}

bool Tfrm_szxmhzbcx::runQuery()
{
    // The item lines of other income and other expense documents within the dates, one row per
    // kind name and item code with the item file's current name; no account filter applies.
    FilterSql sql(QStringLiteral(
        "select b.djlxmc as szlx, coalesce(max(f.flmc), max(b.mc)) as szxm, sum(b.je) as szje"
        " from ywhz a join ywmx b on b.dh = a.dh and b.djlx = a.djlx left join szfl f on f.bm = b.bh"
        " where a.djlx in ('20', '21') and a.rq >= :from and a.rq <= :to"),
                  {{QStringLiteral("from"), fromDate().toString(Qt::ISODate)},
                   {QStringLiteral("to"), toDate().toString(Qt::ISODate)}});
    const QString type = text(ReportFilter::ItemType);
    if (!type.isEmpty())
        sql.add(QStringLiteral(" and b.djlxmc = :szlx"), {{QStringLiteral("szlx"), type}});
    const QString item = itemCode();
    if (!item.isEmpty())
        sql.add(QStringLiteral(" and b.bh = :bh"), {{QStringLiteral("bh"), item}});
    // Income before expense, in item code order, alike on every server.
    sql.add(QStringLiteral(" group by a.djlx, b.djlxmc, b.bh order by a.djlx, b.bh"));
    auto* report = WindowRegistry::instance<Tfrm_szxmhzb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

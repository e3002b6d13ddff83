/*
 * Turns a WorkOrderFilter into SQL over wxhz in two layers: WorkOrderSelect builds the conditions,
 * and WorkOrderStateSql adds the exact states and the order clause.
 */
#include "WorkOrderFilter.h"

#include "GlobalState.h"

QDate WorkOrderFromDate(const QDate& from)
{
    const QDate opening = QDate::fromString(G.OpeningDate.trimmed(), Qt::ISODate);
    // An opening date that is empty or not in ISO form sets no limit. With an opening date of
    // 2024-01-01, 2023-12-15 becomes 2024-01-01 and 2024-02-01 stays.
    return opening.isValid() && from < opening ? opening : from;
}

FilterSql WorkOrderSelect(const WorkOrderFilter& filter)
{
    FilterSql sql(QStringLiteral("select * from wxhz where rq >= :from and rq <= :to and djlx = :kind"),
                  {{QStringLiteral("from"), WorkOrderFromDate(filter.from).toString(Qt::ISODate)},
                   {QStringLiteral("to"), filter.to.toString(Qt::ISODate)},
                   {QStringLiteral("kind"), QStringLiteral("99")}});
    sql.contains(QStringLiteral("dh"), filter.number)
        .contains(QStringLiteral("wldw"), filter.partner)
        .contains(QStringLiteral("bm"), filter.department)
        .contains(QStringLiteral("jbr"), filter.handler)
        .contains(QStringLiteral("cph"), filter.plate)
        .contains(QStringLiteral("fdjh"), filter.engine)
        .contains(QStringLiteral("dph"), filter.chassis)
        .contains(QStringLiteral("zdr"), filter.maker)
        .contains(QStringLiteral("zt"), filter.state);
    return sql;
}

FilterSql WorkOrderStateSql(const WorkOrderFilter& filter, const QStringList& states)
{
    FilterSql sql = WorkOrderSelect(filter);
    QStringList names;
    QVariantMap params;
    for (int i = 0; i < states.size(); ++i) {
        // Two states give "zt = :state0 or zt = :state1", each with its own parameter. They match
        // the whole state and apply on top of the filter's own state text.
        names << QStringLiteral("zt = :state%1").arg(i);
        params.insert(QStringLiteral("state%1").arg(i), states.at(i));
    }
    // An empty list must add nothing, as "and ()" is not valid SQL. The parentheses keep the "or"
    // from overriding the period and the other conditions.
    if (!names.isEmpty())
        sql.add(QStringLiteral(" and (%1)").arg(names.join(QStringLiteral(" or "))), params);
    sql.add(QStringLiteral(" order by rq, id"));
    return sql;
}

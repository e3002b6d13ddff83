#include "OrderProgress.h"

#include "Numbering.h"
#include "Query.h"
#include "Tdm.h"

#include <QSqlQuery>

namespace OrderProgress {

const Flow& purchase()
{
    static const Flow flow{QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("cgddh")};
    return flow;
}

const Flow& sales()
{
    static const Flow flow{QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("xsddh")};
    return flow;
}

QStringList storedLinks(const Flow& flow, const QString& documentNo)
{
    QStringList links;
    if (documentNo.isEmpty())
        return links;
    // The link column is one of the fixed names of the flows above.
    QSqlQuery rows = dm->ADOConnection1->run(
        QStringLiteral("select distinct %1 from ywmx where dh = :dh and djlx = :kind and %1 <> ''").arg(flow.linkColumn),
        {{"dh", documentNo}, {"kind", flow.fulfilKind}});
    while (rows.next())
        links << rows.value(0).toString();
    return links;
}

void recompute(const Flow& flow, const QStringList& links, const QString& leavingDocument)
{
    Database* db = dm->ADOConnection1;
    // The order line is found by its link as the index on ywmx computes it.
    const QString orderLine = QStringLiteral("djlx = :orderKind and %1 = :link").arg(OrderLineReferenceSql());
    QStringList done;
    for (const QString& link : links) {
        if (link.trimmed().isEmpty() || done.contains(link))
            continue;
        done << link;
        QVariantMap params{{"link", link}, {"orderKind", flow.orderKind}, {"fulfilKind", flow.fulfilKind}};
        QString others;
        if (!leavingDocument.isEmpty()) {
            others = QStringLiteral(" and r.dh <> :leaving");
            params.insert(QStringLiteral("leaving"), leavingDocument);
        }
        db->exec(QStringLiteral("update ywmx set dhsl = coalesce((select sum(r.sl) from ywmx r where r.%1 = :link"
                                " and r.djlx = :fulfilKind%2), 0) where %3")
                     .arg(flow.linkColumn, others, orderLine),
                 params);
        db->exec(QStringLiteral("update ywmx set gb = case when dhsl >= sl then 1 else 0 end where %1").arg(orderLine),
                 {{"link", link}, {"orderKind", flow.orderKind}});
    }
}

QHash<QString, int> releasedQuantities(const Flow& flow, const QString& documentNo, Query* lines)
{
    QHash<QString, int> released;
    QSqlQuery stored = dm->ADOConnection1->run(
        QStringLiteral("select %1, sum(sl) from ywmx where dh = :dh and djlx = :kind and %1 <> '' group by %1")
            .arg(flow.linkColumn),
        {{"dh", documentNo}, {"kind", flow.fulfilKind}});
    while (stored.next())
        released[stored.value(0).toString()] = stored.value(1).toInt();
    stored.finish();
    const int link = lines->fieldIndex(flow.linkColumn);
    const int qty = lines->fieldIndex(QStringLiteral("sl"));
    for (int r = 0; r < lines->recordCount(); ++r) {
        const QString ref = Query::valueToString(lines->valueAt(r, link));
        if (released.contains(ref))
            released[ref] -= lines->valueAt(r, qty).toInt();
    }
    for (auto it = released.begin(); it != released.end();)
        it = it.value() > 0 ? std::next(it) : released.erase(it);
    return released;
}

} // namespace OrderProgress

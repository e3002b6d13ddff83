/*
 * Recounts an order line's received quantity from the stored receipt lines rather than adding or
 * subtracting differences, so a repeated run gives the same figures. The links are read from ywmx
 * too, so a caller that removes or replaces a receipt's lines has to collect them before that.
 */
#include "OrderProgress.h"

#include "Numbering.h"
#include "Tdm.h"

#include <QSqlQuery>

namespace OrderProgress {

QStringList storedLinks(const QString& receiptNo)
{
    QStringList links;
    if (receiptNo.isEmpty())
        return links;
    QSqlQuery rows = dm->ADOConnection1->run(
        QStringLiteral("select distinct cgddh from ywmx where dh = :dh and djlx = '06' and cgddh <> ''"),
        {{"dh", receiptNo}});
    while (rows.next())
        links << rows.value(0).toString();
    return links;
}

void recompute(const QStringList& links, const QString& leavingReceipt)
{
    Database* db = dm->ADOConnection1;
    // The order line is found by its link as the index on ywmx computes it.
    const QString orderLine = QStringLiteral("djlx = '05' and %1 = :link").arg(OrderLineReferenceSql());
    QStringList done;
    for (const QString& link : links) {
        if (link.trimmed().isEmpty() || done.contains(link))
            continue;
        done << link;
        QVariantMap params{{"link", link}};
        QString others;
        if (!leavingReceipt.isEmpty()) {
            // The leaving receipt's lines are still in ywmx at this point and would otherwise be
            // counted.
            others = QStringLiteral(" and r.dh <> :leaving");
            params.insert(QStringLiteral("leaving"), leavingReceipt);
        }
        db->exec(QStringLiteral("update ywmx set dhsl = coalesce((select sum(r.sl) from ywmx r where r.cgddh = :link"
                                " and r.djlx = '06'%1), 0) where %2")
                     .arg(others, orderLine),
                 params);
        // Runs second because it compares the dhsl just written: with sl 40, 30 leaves gb 0 and 40
        // sets 1.
        db->exec(QStringLiteral("update ywmx set gb = case when dhsl >= sl then 1 else 0 end where %1").arg(orderLine),
                 {{"link", link}});
    }
}

} // namespace OrderProgress

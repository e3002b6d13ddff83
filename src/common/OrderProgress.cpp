#include "OrderProgress.h"

#include "Database.h"
#include "DbError.h"
#include "DocumentKinds.h"
#include "Numbering.h"
#include "Query.h"
#include "Tdm.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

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

namespace {
QString orderName(const Flow& flow)
{
    const DocumentKind* kind = documentKind(flow.orderKind);
    return kind ? kind->lineName : QString();
}

[[noreturn]] void refuse(const QString& message)
{
    throw DbError(DbError::Cause::Other, message);
}

// The stored order as this transaction holds it.
struct HeldOrder {
    QString partnerId;
    double total = 0;
    bool audited = false;
};
} // namespace

QString orderDeletedMessage(const Flow& flow, const QString& orderNo)
{
    if (orderNo.trimmed().isEmpty())
        return QStringLiteral("%1已被其他工作站删除，请重新选单！").arg(orderName(flow));
    return QStringLiteral("%1 %2 已被其他工作站删除，请重新选单！").arg(orderName(flow), orderNo.trimmed());
}

QString orderChangedMessage(const Flow& flow, const QString& orderNo)
{
    return QStringLiteral("%1 %2 已被其他工作站修改，请重新选单！").arg(orderName(flow), orderNo.trimmed());
}

void recompute(const Flow& flow, const QStringList& links, const QString& leavingDocument, const QStringList& required,
               const DrawnLines& drawn)
{
    Database* db = dm->ADOConnection1;
    // The order line is found by its link as the index on ywmx computes it.
    const QString orderLine = QStringLiteral("djlx = :orderKind and %1 = :link").arg(OrderLineReferenceSql());
    QStringList done;
    for (const QString& link : links)
        if (!link.trimmed().isEmpty() && !done.contains(link))
            done << link;

    // The orders of these lines are locked before any of their lines is counted or written, in one
    // order (by number), as their own save and delete lock them first: an order that another
    // workstation changes or deletes meanwhile is either written before this one counts, or finds
    // this one's progress (and refuses a change of an executed order). A drawn order whose line is
    // gone is locked too, so that whether it is still stored is known under the lock.
    QStringList orders;
    for (const QString& link : std::as_const(done)) {
        const QVariant number = db->scalar(QStringLiteral("select dh from ywmx where %1").arg(orderLine),
                                           {{"link", link}, {"orderKind", flow.orderKind}});
        if (number.isValid() && !number.isNull() && !orders.contains(number.toString()))
            orders << number.toString();
        const auto it = drawn.constFind(link);
        if (it != drawn.cend() && !orders.contains(it->order))
            orders << it->order;
    }
    std::sort(orders.begin(), orders.end());
    QHash<QString, HeldOrder> held;
    for (const QString& order : std::as_const(orders)) {
        QSqlQuery row = db->run(QStringLiteral("select wlid, je, sh from ywhz where djlx = :kind and dh = :dh%1").arg(db->lockRows()),
                                {{"kind", flow.orderKind}, {"dh", order}});
        if (row.next())
            held.insert(order, {row.value(0).toString().trimmed(), row.value(1).toDouble(), Query::isTrue(row.value(2))});
        row.finish();
    }

    // What the document relies on of each order it was drawn from, as stored now.
    for (const QString& link : std::as_const(done)) {
        const auto it = drawn.constFind(link);
        if (it == drawn.cend())
            continue;
        const DrawnLine& read = *it;
        const auto order = held.constFind(read.order);
        if (order == held.cend())
            refuse(orderDeletedMessage(flow, read.order));
        if (order->partnerId != read.partnerId.trimmed() || std::abs(order->total - read.total) > 0.005
            || order->audited != read.audited)
            refuse(orderChangedMessage(flow, read.order));
        QSqlQuery line = db->run(QStringLiteral("select sl, gb from ywmx where %1").arg(orderLine),
                                 {{"link", link}, {"orderKind", flow.orderKind}});
        const bool asRead = line.next() && line.value(0).toInt() == read.quantity && Query::isTrue(line.value(1)) == read.closed;
        line.finish();
        if (!asRead)
            refuse(orderChangedMessage(flow, read.order));
    }

    for (const QString& link : std::as_const(done)) {
        QVariantMap params{{"link", link}, {"orderKind", flow.orderKind}, {"fulfilKind", flow.fulfilKind}};
        // Looked up again under the lock: a line that its order's change or delete took away.
        if (db->scalar(QStringLiteral("select count(*) from ywmx where %1").arg(orderLine), params).toInt() == 0) {
            // A line of this document fulfils an order line that is no longer there: nothing of the
            // save holds. (One that only lines given up named has nothing to recount.)
            if (required.contains(link))
                refuse(orderDeletedMessage(flow, drawn.value(link).order));
            continue;
        }
        QString others;
        if (!leavingDocument.isEmpty()) {
            others = QStringLiteral(" and r.dh <> :leaving");
            params.insert(QStringLiteral("leaving"), leavingDocument);
        }
        const QString fulfilled = QStringLiteral("coalesce((select sum(r.sl) from ywmx r where r.%1 = :link"
                                                 " and r.djlx = :fulfilKind%2), 0)")
                                      .arg(flow.linkColumn, others);
        // Only a figure that moves is written, so that a line's version changes with its progress.
        db->exec(QStringLiteral("update ywmx set dhsl = %1 where %2 and coalesce(dhsl, 0) <> %1").arg(fulfilled, orderLine),
                 params);
        db->exec(QStringLiteral("update ywmx set gb = case when dhsl >= sl then 1 else 0 end where %1"
                                " and coalesce(gb, 0) <> case when dhsl >= sl then 1 else 0 end")
                     .arg(orderLine),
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

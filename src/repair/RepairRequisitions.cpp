#include "RepairRequisitions.h"

#include "Arithmetic.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Numbering.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Stock.h"
#include "StoredMasters.h"

#include <QHash>
#include <QSqlQuery>

namespace Requisition {
QString kind()
{
    return QStringLiteral("24");
}
QString kindName()
{
    return QStringLiteral("领料单");
}
QString prefix()
{
    return QStringLiteral("LL");
}
} // namespace Requisition

namespace {
QStringList column(Database& db, const QString& sql, const QVariantMap& params)
{
    QStringList values;
    QSqlQuery q = db.run(sql, params);
    while (q.next())
        values << Query::valueToString(q.value(0)).trimmed();
    return values;
}

// True when one of the orders is stored settled or gone: its amount is what was settled.
bool anySettled(Database& db, const QStringList& orders)
{
    for (const QString& order : orders)
        if (db.scalar(QStringLiteral("select count(*) from wxhz where dh = :dh and zt in (:settled, :gone)"),
                      {{"dh", order}, {"settled", RepairState::settled()}, {"gone", RepairState::gone()}})
                .toInt()
            > 0)
            return true;
    return false;
}

// Holds the orders' rows for the rest of the transaction, before anything of them is read: a
// settlement of one of them (which holds its order before it sums the lines) waits for this write
// and then sums what it wrote, or this write waits and then finds the order settled. Every writer
// takes the orders in the order of their numbers, so that two of them never wait for each other.
void holdOrders(Database& db, QStringList orders)
{
    orders.removeAll(QString());
    orders.sort();
    orders.removeDuplicates();
    for (const QString& order : std::as_const(orders))
        db.run(QStringLiteral("select dh from wxhz where dh = :dh%1").arg(db.lockRows()), {{"dh", order}}).finish();
}

// The orders the lines name (wxdh of the material lines).
QStringList linesOrders(Query& lines)
{
    QStringList orders;
    const int wxdh = lines.fieldIndex(QStringLiteral("wxdh"));
    for (int r = 0; wxdh >= 0 && r < lines.recordCount(); ++r) {
        const QString order = Query::valueToString(lines.valueAt(r, wxdh)).trimmed();
        if (!order.isEmpty())
            orders << order;
    }
    return orders;
}

// Holds the stored line `id` while it is free or this requisition's own (stored under `storedNo`)
// and, when `read` is given (the line's values as the window read them), still as it was read, or
// moved since only by the copies a master record's save carried onto it (a rename); throws the
// refusal of a changed document otherwise (Gone when it is no longer stored).
void requireLineOurs(Database& db, const QVariant& id, const QString& storedNo, const Query::ReadValue& read = {})
{
    const QString table = QStringLiteral("ywmx");
    QSqlQuery q = db.run(QStringLiteral("select dh, djlx, rowver from ywmx where id = :id%1").arg(db.lockRows()),
                         {{"id", id}});
    if (!q.next())
        throw DbError(DbError::Cause::Gone, QString(), {}, table);
    const QString dh = Query::valueToString(q.value(0)).trimmed();
    const QString djlx = Query::valueToString(q.value(1)).trimmed();
    const qint64 stored = q.value(2).toLongLong();
    q.finish();
    const bool ours = dh.isEmpty() || (!storedNo.trimmed().isEmpty() && dh == storedNo.trimmed() && djlx == Requisition::kind());
    if (!ours)
        throw DbError(DbError::Cause::Changed, QString(), {}, table);
    const std::optional<QVariant> version = read ? read(Query::versionField()) : std::nullopt;
    if (!version || version->isNull() || stored == version->toLongLong())
        return;
    if (!Query::storedMovedOnlyByCopies(db, table, QStringLiteral("id"), id, read))
        throw DbError(DbError::Cause::Changed, QString(), {}, table);
}

// Holds every stored line of `lines`, and every stored line the window removed from them, while it
// is free or this requisition's own and as it was read: a line another requisition has issued
// since, or that another seat wrote or deleted, is not written, nor deleted, by this one.
void requireLinesOurs(Database& db, Query& lines, const QString& storedNo, const QList<QVariant>& removedLines)
{
    const int id = lines.fieldIndex(QStringLiteral("id"));
    for (int r = 0; id >= 0 && r < lines.recordCount(); ++r) {
        if (lines.rowStatus(r) == Query::RowStatus::Inserted || lines.valueAt(r, id).isNull())
            continue;
        requireLineOurs(db, lines.valueAt(r, id), storedNo, lines.readValues(r));
    }
    for (const QVariant& removed : removedLines)
        requireLineOurs(db, removed, storedNo);
}
} // namespace

int UnissuedRepairMaterials(Database& db, const QString& orderNo)
{
    return db
        .scalar(QStringLiteral("select count(*) from ywmx where wxdjlx = '99' and wxdh = :order "
                               "and trim(coalesce(dh, '')) = ''"),
                {{"order", orderNo.trimmed()}})
        .toInt();
}

QStringList RequisitionOrders(Database& db, const QString& number)
{
    if (number.trimmed().isEmpty())
        return {};
    return column(db,
                  QStringLiteral("select distinct wxdh from ywmx where dh = :dh and djlx = '24' and wxdjlx = '99' "
                                 "and trim(coalesce(wxdh, '')) <> '' order by wxdh"),
                  {{"dh", number.trimmed()}});
}

QStringList OrderRequisitions(Database& db, const QString& orderNo)
{
    return column(db,
                  QStringLiteral("select dh from ywhz where djlx = '24' and dh in (select dh from ywmx where djlx = '24' "
                                 "and wxdjlx = '99' and wxdh = :order) order by rq, id"),
                  {{"order", orderNo.trimmed()}});
}

QString OpenOrderRequisition(Database& db, const QString& orderNo)
{
    return column(db,
                  QStringLiteral("select dh from ywhz where djlx = '24' and sh = :audited and dh in (select dh from ywmx "
                                 "where djlx = '24' and wxdjlx = '99' and wxdh = :order) order by id desc"),
                  {{"order", orderNo.trimmed()}, {"audited", 0}})
        .value(0);
}

QList<RequisitionStockLine> RequisitionStockWalk(Database& db, Query& lines, const QString& warehouseId,
                                                 const QString& storedNo)
{
    return OutboundStockWalk(db, lines, warehouseId, Requisition::kind(), storedNo);
}

int RequisitionShortLine(const QList<RequisitionStockLine>& walk)
{
    return OutboundShortLine(walk);
}

bool SaveRequisition(Query& header, Query& lines, const QString& previousNo, const QString& orderNo,
                     const std::function<void(const DbError&)>& refusedAsStale, const QList<QVariant>& removedLines,
                     const QList<RepairOrderRead>& ordersRead)
{
    Database* db = header.database();
    const QString number = header.str(QStringLiteral("dh")).trimmed();
    const QString numberTaken = QStringLiteral("单号已存在，请重新输入！");
    // A run that lost a deadlock or serialization failure to another workstation is run again.
    for (WriteRuns runs(*db);;) try {
        Transaction transaction(*db);
        // The goods and records it names first (the goods exclusively, as its stock check holds
        // them), then the requisition: the one order of every write.
        HoldNamedMasters({&header, &lines}, Requisition::kind());
        // The requisition as it was read (every save that writes raises its version), held locked.
        LockStoredAsRead(header);
        QStringList orders = RequisitionOrders(*db, previousNo);
        if (!orderNo.trimmed().isEmpty() && !orders.contains(orderNo.trimmed()))
            orders << orderNo.trimmed();
        holdOrders(*db, orders + linesOrders(lines));
        // The orders as the window read them, and the order it serves: one deleted, or moved on,
        // by another workstation since takes no requisition from here.
        for (const RepairOrderRead& read : ordersRead)
            RequireRepairOrderAsRead(*db, read);
        if (!orderNo.trimmed().isEmpty())
            RequireRepairOrderAsRead(*db, {orderNo.trimmed(), std::nullopt, std::nullopt, std::nullopt});
        // A line is issued once: another seat that drew it first keeps it.
        requireLinesOurs(*db, lines, previousNo, removedLines);
        if (IsDocumentNumberTaken(previousNo, number, Requisition::kind())) {
            Messages::information(numberTaken);
            return false;
        }
        if (anySettled(*db, orders)) {
            Messages::information(QStringLiteral("单据已被结算，不能修改！"));
            return false;
        }
        // The stock is read again inside the write, the goods held first (the walk holds them):
        // another seat may have issued the goods meanwhile, or be issuing them now.
        if (!G.AllowNegativeStock) {
            const int shortLine = RequisitionShortLine(
                RequisitionStockWalk(*db, lines, header.str(QStringLiteral("ckid")), previousNo));
            if (shortLine >= 0) {
                lines.setRow(shortLine);
                Messages::box(QStringLiteral("提示"), QStringLiteral("库存不足，不能出库 ！"));
                return false;
            }
        }
        RequireStoredMasters(header, Requisition::kind());
        // The lines it issues name goods stored now, also those the order held before.
        const int number = lines.fieldIndex(QStringLiteral("dh"));
        RequireStoredMasters(lines, Requisition::kind(), [&lines, number](int row) {
            return number >= 0 && Query::valueToString(lines.originalCell(row, number)).trimmed().isEmpty();
        });
        // A save that changes no value of the header or a line writes nothing and keeps the
        // requisition's version.
        bool written = header.hasChangesToWrite() || lines.hasChangesToWrite();
        header.updateBatch();
        lines.updateBatch();
        for (const QString& order : std::as_const(orders))
            RecomputeRepairOrderAmount(*db, order);
        // The header's amount is the sum of its stored lines (written where it moved); written
        // lines raise its version too, and the datasets take the versions stored.
        const double total = roundMoney(
            db->scalar(QStringLiteral("select coalesce(sum(je), 0) from ywmx where dh = :dh and djlx = :kind"),
                       {{"dh", header.str(QStringLiteral("dh")).trimmed()}, {"kind", Requisition::kind()}})
                .toDouble());
        if (db->exec(QStringLiteral("update ywhz set je = :je where %1 = :key and (je is null or je <> :je)")
                         .arg(header.keyField()),
                     {{"je", total}, {"key", header.value(header.keyField())}})
            > 0)
            written = true;
        TakeStoredDocument(header, {&lines}, written);
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (runs.again(e))
            continue;
        if (e.isStale() && !refusedAsStale) {
            Messages::information(RepairRefusalMessage(e));
            return false;
        }
        ReportDocumentSaveFailure(e, refusedAsStale);
        return false;
    }
}

void DeleteRequisitionLines(Database& db, const QString& number)
{
    const QStringList orders = RequisitionOrders(db, number);
    db.exec(QStringLiteral("delete from ywmx where dh = :dh and djlx = '24'"), {{"dh", number.trimmed()}});
    for (const QString& order : orders)
        RecomputeRepairOrderAmount(db, order);
}

DocumentRules RequisitionRules()
{
    DocumentRules rules;
    rules.referencedChangeMessage.clear();
    rules.referencedDeleteMessage.clear();
    rules.deleteCheck = [](Query& header) {
        // Inside the delete's transaction: the orders are held before their state is read.
        Database& db = *header.database();
        const QStringList orders = RequisitionOrders(db, header.str(QStringLiteral("dh")));
        holdOrders(db, orders);
        if (!anySettled(db, orders))
            return true;
        Messages::information(QStringLiteral("单据已被结算，不能删除！"));
        return false;
    };
    rules.deleteWrites = [](Query& header) {
        DeleteRequisitionLines(*header.database(), header.str(QStringLiteral("dh")).trimmed());
    };
    return rules;
}

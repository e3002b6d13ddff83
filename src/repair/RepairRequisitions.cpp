#include "RepairRequisitions.h"

#include "Database.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Numbering.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Stock.h"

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

// Holds the orders' rows for the rest of the transaction: a settlement of one of them waits for
// this save and then sums what it wrote, or this save waits and then finds the order settled.
void holdOrders(Database& db, QStringList orders)
{
    orders.sort();  // one order of locking for every seat
    for (const QString& order : std::as_const(orders))
        db.exec(QStringLiteral("update wxhz set zt = zt where dh = :dh"), {{"dh", order}});
}

// Holds every stored line of `lines` while it is still free or this requisition's own (stored
// under `storedNo`); false when another requisition has issued one of them, or it is gone.
bool linesStillOurs(Database& db, Query& lines, const QString& storedNo)
{
    const int id = lines.fieldIndex(QStringLiteral("id"));
    if (id < 0)
        return true;
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (lines.rowStatus(r) == Query::RowStatus::Inserted)
            continue;
        const QVariant key = lines.valueAt(r, id);
        if (key.isNull())
            continue;
        if (db.exec(QStringLiteral("update ywmx set dh = dh where id = :id and (trim(coalesce(dh, '')) = '' "
                                   "or (dh = :own and djlx = '24'))"),
                    {{"id", key}, {"own", storedNo.trimmed()}})
            == 0)
            return false;
    }
    return true;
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

bool SaveRequisition(Query& header, Query& lines, const QString& previousNo, const QString& orderNo)
{
    Database* db = header.database();
    const QString number = header.str(QStringLiteral("dh")).trimmed();
    const QString numberTaken = QStringLiteral("单号已存在，请重新输入！");
    try {
        Transaction transaction(*db);
        // A line is issued once: another seat that drew it first keeps it.
        if (!linesStillOurs(*db, lines, previousNo)) {
            Messages::information(RepairStateChangedMessage());
            return false;
        }
        if (IsDocumentNumberTaken(previousNo, number, Requisition::kind())) {
            Messages::information(numberTaken);
            return false;
        }
        QStringList orders = RequisitionOrders(*db, previousNo);
        if (!orderNo.trimmed().isEmpty() && !orders.contains(orderNo.trimmed()))
            orders << orderNo.trimmed();
        holdOrders(*db, orders);
        if (anySettled(*db, orders)) {
            Messages::information(QStringLiteral("单据已被结算，不能修改！"));
            return false;
        }
        // The stock is read again inside the write: another seat may have issued the goods meanwhile.
        if (!G.AllowNegativeStock) {
            const int shortLine = RequisitionShortLine(
                RequisitionStockWalk(*db, lines, header.str(QStringLiteral("ckid")), previousNo));
            if (shortLine >= 0) {
                lines.setRow(shortLine);
                Messages::box(QStringLiteral("提示"), QStringLiteral("库存不足，不能出库 ！"));
                return false;
            }
        }
        header.updateBatch();
        lines.updateBatch();
        for (const QString& order : std::as_const(orders))
            RecomputeRepairOrderAmount(*db, order);
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (e.isUniqueViolation())
            Messages::information(numberTaken);
        else
            Messages::information(QStringLiteral("保存失败：%1").arg(e.message()));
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
        if (!anySettled(*header.database(), RequisitionOrders(*header.database(), header.str(QStringLiteral("dh")))))
            return true;
        Messages::information(QStringLiteral("单据已被结算，不能删除！"));
        return false;
    };
    rules.deleteWrites = [](Query& header) {
        DeleteRequisitionLines(*header.database(), header.str(QStringLiteral("dh")).trimmed());
    };
    return rules;
}

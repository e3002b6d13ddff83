#include "RepairDispatch.h"

#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "Messages.h"
#include "Query.h"
#include "RepairOrders.h"
#include "StoredMasters.h"

#include <QSqlQuery>

namespace {
QString dateOf(Query& lines, const char* field)
{
    return lines.str(QLatin1String(field)).trimmed().left(10);
}

void setText(Query& lines, const char* field, const QString& text)
{
    const QString value = text.trimmed();
    lines.setValue(QLatin1String(field), value.isEmpty() ? QVariant() : QVariant(value));
}

void editCurrent(Query& lines)
{
    if (lines.state() == Query::State::Browse)
        lines.edit();
}
} // namespace

void DispatchLine(Query& lines, const DispatchEntry& e)
{
    if (!lines.isActive() || lines.isEmpty())
        return;
    editCurrent(lines);
    setText(lines, "wxrid", e.mechanicId);
    setText(lines, "wxr", e.mechanic);
    setText(lines, "bmid", e.teamId);
    setText(lines, "bm", e.team);
    setText(lines, "jyyid", e.inspectorId);
    setText(lines, "jyy", e.inspector);
    setText(lines, "pgrq", e.dispatched);
    setText(lines, "yjwgrq", e.expected);
    lines.post();
}

QString NotDispatchedMessage()
{
    return QStringLiteral("请先进行派工！");
}

bool CompleteLine(Query& lines, const QString& date)
{
    if (!lines.isActive() || lines.isEmpty() || dateOf(lines, "pgrq").isEmpty())
        return false;
    editCurrent(lines);
    lines.setValue(QStringLiteral("wgrq"), date.left(10));
    lines.post();
    return true;
}

bool CompleteLinesFrom(Query& lines, const QString& date)
{
    if (!lines.isActive() || lines.isEmpty())
        return false;
    lines.post();
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.setRow(row);
        if (!CompleteLine(lines, date))
            return false;
    }
    return true;
}

QString DispatchDateRefusal(Query& lines)
{
    if (!lines.isActive())
        return {};
    lines.post();
    const int current = lines.row();
    QString refusal;
    for (int row = 0; row < lines.recordCount() && refusal.isEmpty(); ++row) {
        lines.setRow(row);
        const QString dispatched = dateOf(lines, "pgrq");
        const QString expected = dateOf(lines, "yjwgrq");
        const QString finished = dateOf(lines, "wgrq");
        if (!dispatched.isEmpty() && !expected.isEmpty() && dispatched > expected)
            refusal = QStringLiteral("预计完工日期不能小于派工日期！");
        else if (!dispatched.isEmpty() && !finished.isEmpty() && dispatched > finished)
            refusal = QStringLiteral("完工日期不能小于派工日期！");
    }
    if (current >= 0 && current < lines.recordCount())
        lines.setRow(current);
    return refusal;
}

bool HasPendingDispatch(Query& lines)
{
    if (!lines.isActive())
        return false;
    lines.post();
    return lines.hasPendingChanges();
}

bool SaveRepairDispatch(Query& lines, const QString& orderNo, const std::function<void(const DbError&)>& refusedAsStale)
{
    const QString number = orderNo.trimmed();
    if (!lines.isActive() || number.isEmpty())
        return false;
    const QString refusal = DispatchDateRefusal(lines);
    if (!refusal.isEmpty()) {
        Messages::information(refusal);
        return false;
    }
    Database& db = *lines.database();
    // A run that lost a deadlock or serialization failure to another workstation is run again.
    for (WriteRuns runs(db);;) try {
        Transaction transaction(db);
        // The workers, inspectors and departments the lines name are held before the order, as
        // every write holds what it names before its own rows.
        HoldNamedMasters({&lines});
        // Holds the order in the workshop for the rest of the transaction (a lock that writes
        // nothing: the order's version moves only with the amount re-totalled below).
        QSqlQuery order = db.run(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh%1").arg(db.lockRows()),
                                 {{QStringLiteral("dh"), number}});
        const bool stored = order.next();
        const bool inWorkshop = stored && order.value(0).toString().trimmed() == RepairState::inWorkshop();
        order.finish();
        if (!inWorkshop)
            throw DbError(stored ? DbError::Cause::Changed : DbError::Cause::Gone, QString(), {}, QStringLiteral("wxhz"));
        const int current = lines.row();
        for (int row = 0; row < lines.recordCount(); ++row) {
            lines.setRow(row);
            if (lines.str(QStringLiteral("dh")) != number)
                lines.setValue(QStringLiteral("dh"), number);
        }
        lines.post();
        if (current >= 0 && current < lines.recordCount())
            lines.setRow(current);
        // The write holds the workers, inspectors and departments put on the lines.
        lines.updateBatch();
        RecomputeRepairOrderAmount(db, number);
        // The sheet shows its lines as stored, names another workstation's rename carried on
        // included.
        lines.refreshStored();
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (runs.again(e))
            continue;
        if (e.isStale()) {
            if (refusedAsStale)
                refusedAsStale(e);
            else
                Messages::information(StaleDocumentMessage(e));
        } else {
            // A worker, inspector or department deleted meanwhile is named as it stands.
            Messages::information(e.isRelatedChange() ? e.message() : QStringLiteral("保存失败：%1").arg(e.message()));
        }
        return false;
    }
}

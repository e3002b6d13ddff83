#include "DocumentStore.h"

#include "Arithmetic.h"
#include "DocumentKinds.h"
#include "Messages.h"
#include "Numbering.h"
#include "Query.h"
#include "StoredMasters.h"

#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

QString DocumentStateChangedMessage()
{
    return QStringLiteral("单据状态已被其他工作站改变，请刷新后重试！");
}

QString DocumentDeletedMessage()
{
    return QStringLiteral("单据已被其他工作站删除，请刷新后重试！");
}

QString StaleDocumentMessage(const DbError& error)
{
    return error.cause() == DbError::Cause::Gone ? DocumentDeletedMessage() : DocumentStateChangedMessage();
}

DbError RelatedRecordRefusal(const QString& record, bool deleted, const QString& what)
{
    const QString text = deleted ? QStringLiteral("%1 已被其他工作站删除，%2没有保存。请去掉与它有关的内容后再保存！")
                                 : QStringLiteral("%1 已被其他工作站修改，%2没有保存。请重新选取后再保存！");
    return DbError(DbError::Cause::RelatedChanged, text.arg(record.trimmed(), what));
}

void LockStoredAsRead(Query& header)
{
    const int row = header.row();
    if (!header.isActive() || row < 0 || header.rowStatus(row) == Query::RowStatus::Inserted)
        return;
    Database* db = header.database();
    const QString table = header.tableName();
    const QString key = header.keyField();
    const QString version = Query::versionField();
    const bool versioned = header.hasField(version) && db->columnsOf(table).contains(version);
    QSqlQuery stored = db->run(QStringLiteral("select * from %1 where %2 = :key%3").arg(table, key, db->lockRows()),
                               {{QStringLiteral("key"), header.originalValue(key)}});
    if (!stored.next())
        throw DbError(DbError::Cause::Gone, QString(), {}, table);
    const QSqlRecord now = stored.record();
    stored.finish();
    // A version moved only by the copies that another record's save keeps in step (the vehicle's
    // phone on an open work order, a partner's name) is no change of what the window holds: the
    // copies are taken as stored, and the save goes on over the stored version.
    if (versioned && now.value(version).toLongLong() != header.originalValue(version).toLongLong()
        && !header.takeStoredCopies(row, now))
        throw DbError(DbError::Cause::Changed, QString(), {}, table);
}

void RequireStoredAsRead(Query& header)
{
    // The records its rows name are held before the row itself, as every write holds them.
    HoldNamedMasters({&header});
    LockStoredAsRead(header);
}

void RemoveStoredRow(Query& records)
{
    const QString keyField = records.keyField();
    const int row = records.row();
    const QVariant key = row >= 0 && records.rowStatus(row) != Query::RowStatus::Inserted && records.hasField(keyField)
        ? records.originalValue(keyField)
        : QVariant();
    // Registered before the write's own undo, so run after it: the write's undo leaves the row
    // taken out as it was before the write, and this puts it back.
    records.database()->onRollback([records = QPointer<Query>(&records), keyField, key] {
        if (!records)
            return;
        records->cancelBatch();
        if (!key.isNull())
            records->locate(keyField, key);
    });
    records.remove();
    records.updateBatch();
}

void ShowStoredDocument(Query& header, Query* lines, const QString& kind)
{
    const int row = header.row();
    const bool stored = row >= 0 && header.rowStatus(row) != Query::RowStatus::Inserted;
    header.cancelBatch();
    try {
        if (stored)
            header.refreshRow(header.row());
        if (!lines)
            return;
        lines->cancelBatch();
        if (header.isActive() && !header.isEmpty() && header.row() >= 0)
            lines->open(QStringLiteral("select * from %1 where dh = :dh and djlx = :kind order by id").arg(lines->tableName()),
                        {{QStringLiteral("dh"), header.str(QStringLiteral("dh"))}, {QStringLiteral("kind"), kind}});
        else
            lines->open(QStringLiteral("select * from %1 where 1 <> 1").arg(lines->tableName()));
    } catch (const DbError&) {
        // What cannot be read now is read again by the window's next action.
    }
}

namespace {
const QString kNumberTaken = QStringLiteral("单号已存在，请重新输入！");
const QString kNotSaved = QStringLiteral("单据没有保存，输入的内容仍在，请重新保存！");
const QString kUnknown =
    QStringLiteral("无法确认单据是否已经保存：连接恢复后请再按保存，程序会先核对，不会重复保存。");
const QString kConnectionGone =
    QStringLiteral("与数据库服务器的连接已断开。请检查网络和数据库服务器，恢复后程序会自动重新连接。");

// A value as a save wrote it compared with the value read back: numbers by value, texts without
// trailing blanks (codes and names are stored trimmed).
bool sameStoredValue(const QVariant& written, const QVariant& stored)
{
    bool writtenNumber = false, storedNumber = false;
    const double a = written.toDouble(&writtenNumber);
    const double b = stored.toDouble(&storedNumber);
    if (writtenNumber && storedNumber)
        return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a));
    QString x = Query::valueToString(written), y = Query::valueToString(stored);
    while (x.endsWith(QLatin1Char(' ')))
        x.chop(1);
    while (y.endsWith(QLatin1Char(' ')))
        y.chop(1);
    return x == y;
}

// True when stored row `storedRow` holds every value that row `row` of `typed` writes: its columns
// other than the key, without the empty (null) ones, which a save leaves to the table's defaults.
// The number is the one looked up by, which the rows may since have been given another of.
bool rowStored(const Query& typed, int row, const Query& stored, int storedRow)
{
    const QStringList fields = typed.fieldNames();
    const QString key = typed.keyField();
    for (int c = 0; c < fields.size(); ++c) {
        const QVariant& value = typed.cell(row, c);
        if (value.isNull() || fields.at(c) == key || fields.at(c) == QLatin1String("dh"))
            continue;
        const int s = stored.fieldIndex(fields.at(c));
        if (s >= 0 && !sameStoredValue(value, stored.cell(storedRow, s)))
            return false;
    }
    return true;
}

enum class Found { Stored, NotStored, Unknown };

// Whether the document of the current header row, with its lines, is stored under `number` as the
// datasets would write it: the one header of that kind and number, holding the header's values,
// and exactly as many lines of that number and kind, each holding the values of one typed line.
Found findStored(Query& header, Query* lines, const QString& kind, const QString& number)
{
    Database* db = header.database();
    const QVariantMap key{{QStringLiteral("dh"), number}, {QStringLiteral("kind"), kind}};
    try {
        Query stored(db);
        // Table names come from the program's own selects, never from a user's text.
        stored.open(QStringLiteral("select * from %1 where dh = :dh and djlx = :kind").arg(header.tableName()), key);
        if (stored.recordCount() != 1 || header.row() < 0 || !rowStored(header, header.row(), stored, 0))
            return Found::NotStored;
        if (!lines)
            return Found::Stored;
        Query storedLines(db);
        storedLines.open(QStringLiteral("select * from %1 where dh = :dh and djlx = :kind").arg(lines->tableName()), key);
        if (storedLines.recordCount() != lines->recordCount())
            return Found::NotStored;
        QList<bool> matched(storedLines.recordCount(), false);
        for (int r = 0; r < lines->recordCount(); ++r) {
            int match = -1;
            for (int s = 0; s < storedLines.recordCount() && match < 0; ++s)
                if (!matched.at(s) && rowStored(*lines, r, storedLines, s))
                    match = s;
            if (match < 0)
                return Found::NotStored;
            matched[match] = true;
        }
        return Found::Stored;
    } catch (const DbError&) {
        return Found::Unknown;
    }
}

// The datasets reopened on the stored document: the header's own select, standing on its number;
// the lines of that number and kind.
void reopenStored(Query& header, Query* lines, const QString& kind, const QString& number)
{
    header.cancelBatch();
    if (lines)
        lines->cancelBatch();
    header.open();
    header.locate(QStringLiteral("dh"), number);
    if (lines)
        lines->open(QStringLiteral("select * from %1 where dh = :dh and djlx = :kind order by id").arg(lines->tableName()),
                    {{QStringLiteral("dh"), number}, {QStringLiteral("kind"), kind}});
}

// The header's amount as the sum of its stored lines, where the kind keeps it so: read inside the
// save's transaction, after the lines were written, so that no header disagrees with its lines.
bool totalFromStoredLines(Query& header, Query& lines, const QString& kind, const QString& number)
{
    const DocumentKind* k = documentKind(kind);
    if (!k || k->linesTotal.isEmpty() || !header.hasField(QStringLiteral("je")))
        return false;
    Database* db = header.database();
    const double sum = db->scalar(QStringLiteral("select coalesce(sum(%1), 0) from %2 where dh = :dh and djlx = :kind")
                                      .arg(k->linesTotal, lines.tableName()),
                                  {{QStringLiteral("dh"), number}, {QStringLiteral("kind"), kind}})
                           .toDouble();
    const double total = k->totalRounded ? roundMoney(sum) : sum;
    if (std::abs(total - header.field(QStringLiteral("je")).asFloat()) < 1e-9)
        return false;
    const QString key = header.keyField();
    db->exec(QStringLiteral("update %1 set je = :je where %2 = :key").arg(header.tableName(), key),
             {{QStringLiteral("je"), total}, {QStringLiteral("key"), header.value(key)}});
    return true;
}

QString foundStoredMessage(const QString& number)
{
    return QStringLiteral("与数据库服务器的连接中断时单据%1已经保存，不需要再保存。").arg(number);
}
} // namespace

SaveOutcome StoreDocument(Query& header, Query* lines, const QString& kind, const QString& previousNo,
                          const std::function<bool()>& check, const std::function<void()>& alsoWrite,
                          const QString& failedMessage)
{
    // A failed write: the window's own words, or "保存失败：", and then the reason.
    const auto failed = [&failedMessage](const QString& reason) {
        return failedMessage.isEmpty() ? QStringLiteral("保存失败：") + reason : failedMessage + QLatin1Char('\n') + reason;
    };
    Database* db = header.database();
    const QString number = header.str(QStringLiteral("dh")).trimmed();
    const bool numbered = kind != QLatin1String("04");
    // Whatever the checks before let through, a numbered document without its number or its lines
    // is not a document (the opening balances of kind 04 carry neither).
    if (numbered && number.isEmpty()) {
        Messages::information(QStringLiteral("单号不能为空，请输入！"));
        return SaveOutcome::Refused;
    }
    if (numbered && lines && lines->isActive() && lines->isEmpty()) {
        Messages::information(QStringLiteral("单据体不能为空，请输入！"));
        return SaveOutcome::Refused;
    }
    // A run that lost a deadlock or serialization failure to another workstation is run again.
    for (WriteRuns runs(*db);;) try {
        Transaction transaction(*db);
        // The records the document names first, then the document: the one order of every write.
        HoldNamedMasters(lines ? QList<Query*>{&header, lines} : QList<Query*>{&header}, kind);
        if (numbered && IsDocumentNumberTaken(previousNo, number, kind)) {
            Messages::information(kNumberTaken);
            return SaveOutcome::Refused;
        }
        LockStoredAsRead(header);
        if (check && !check())
            return SaveOutcome::Refused;
        // Held locked since it was found as read: what changed its version since is this save's own
        // (a state the check moved).
        header.refreshVersions(header.row());
        const bool newNumber = header.rowStatus(header.row()) == Query::RowStatus::Inserted || number != previousNo.trimmed();
        // Every code the document stores names a record stored now, held until the commit.
        RequireStoredMasters(header, kind);
        if (lines)
            RequireStoredMasters(*lines, kind);
        if (lines && numbered && newNumber)
            db->exec(QStringLiteral("delete from %1 where dh = :dh and djlx = :kind").arg(lines->tableName()),
                     {{QStringLiteral("dh"), number}, {QStringLiteral("kind"), kind}});
        // A save that changes no value of the header or a line writes nothing of them.
        bool written = header.hasChangesToWrite() || (lines && lines->hasChangesToWrite());
        header.updateBatch();
        if (lines)
            lines->updateBatch();
        if (alsoWrite)
            alsoWrite();
        if (lines && totalFromStoredLines(header, *lines, kind, number))
            written = true;
        // Written lines raise the header's version too, and the datasets take the versions (and
        // the header the figures) that the writes left stored.
        TakeStoredDocument(header, lines ? QList<Query*>{lines} : QList<Query*>{}, written);
        transaction.commit();
        return SaveOutcome::Saved;
    } catch (const DbError& e) {
        if (runs.again(e))
            continue;
        if (e.isRelatedChange()) {
            // Another record than this document changed: the message names it, and what was typed
            // stays to be saved again once the clerk has taken out what named it.
            Messages::information(e.message());
            return SaveOutcome::Refused;
        }
        if (e.isStale()) {
            Messages::information(StaleDocumentMessage(e));
            ShowStoredDocument(header, lines, kind);
            return SaveOutcome::Stale;
        }
        if (e.cause() == DbError::Cause::ConnectionLost) {
            // The commit may have reached the server before the connection went: look.
            switch (findStored(header, lines, kind, number)) {
            case Found::Stored:
                reopenStored(header, lines, kind, number);
                Messages::information(foundStoredMessage(number));
                return SaveOutcome::FoundStored;
            case Found::NotStored:
                Messages::information(failed(QStringLiteral("%1\n%2").arg(e.message(), kNotSaved)));
                return SaveOutcome::Refused;
            case Found::Unknown:
                // Whether it was stored is not known: that is said first, never a failure.
                Messages::information(QStringLiteral("%1\n%2").arg(kUnknown, kConnectionGone));
                return SaveOutcome::Unanswered;
            }
        }
        if (e.isUniqueViolation())
            Messages::information(kNumberTaken);
        else
            Messages::information(failed(e.message()));
        return SaveOutcome::Refused;
    }
}

SaveOutcome SettleUnansweredSave(Query& header, Query* lines, const QString& kind, const QString& number)
{
    switch (findStored(header, lines, kind, number)) {
    case Found::Stored:
        reopenStored(header, lines, kind, number);
        Messages::information(foundStoredMessage(number));
        return SaveOutcome::FoundStored;
    case Found::Unknown:
        Messages::information(QStringLiteral("%1\n%2").arg(kUnknown, kConnectionGone));
        return SaveOutcome::Unanswered;
    case Found::NotStored:
        break;
    }
    return SaveOutcome::Refused;
}

bool SaveDocument(Query& header, Query* lines, const QString& kind, const QString& previousNo,
                  const std::function<void()>& alsoWrite, const std::function<bool()>& check)
{
    const SaveOutcome outcome = StoreDocument(header, lines, kind, previousNo, check, alsoWrite);
    return outcome == SaveOutcome::Saved || outcome == SaveOutcome::FoundStored;
}

namespace {
void stampLineSet(const QString& number, const DocumentLineSet& set)
{
    Query& lines = *set.lines;
    if (!lines.isActive())
        return;
    if (lines.state() == Query::State::Edit || lines.state() == Query::State::Insert)
        lines.post();
    QVariantMap values = set.fixed;
    values.insert(set.numberField, number);
    const int current = lines.row();
    for (int row = 0; row < lines.recordCount(); ++row)
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const int column = lines.fieldIndex(it.key());
            if (column >= 0 && Query::valueToString(lines.valueAt(row, column)) != it.value().toString())
                lines.setValueAt(row, column, it.value());
        }
    if (current >= 0 && lines.row() != current)
        lines.setRow(current);
}
} // namespace

bool SaveDocumentSets(Query& header, const QString& headerTable, const QList<DocumentLineSet>& sets,
                      const QString& previousNo, const std::function<bool()>& check,
                      const std::function<void()>& alsoWrite, const std::function<void()>& beforeHeader,
                      const std::function<void(const DbError&)>& refusedAsStale)
{
    Database* db = header.database();
    if (header.state() == Query::State::Edit || header.state() == Query::State::Insert)
        header.post();
    const QString number = header.str(QStringLiteral("dh")).trimmed();
    // A run that lost a deadlock or serialization failure to another workstation is run again.
    for (WriteRuns runs(*db);;) try {
        Transaction transaction(*db);
        // The records the document names first, then the document: the one order of every write.
        QList<Query*> named{&header};
        for (const DocumentLineSet& set : sets)
            named << set.lines;
        HoldNamedMasters(named);
        // The document as it was read, held locked: another workstation's write or delete since
        // is refused before anything is asked of it.
        LockStoredAsRead(header);
        if (check && !check())
            return false;
        // Held since it was found as read: what moved its version since is this save's own.
        header.refreshVersions(header.row());
        const bool newNumber =
            header.rowStatus(header.row()) == Query::RowStatus::Inserted || number != previousNo.trimmed();
        if (newNumber
            && db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE dh = :dh").arg(headerTable),
                          {{QStringLiteral("dh"), number}})
                       .toInt()
                > 0) {
            Messages::information(kNumberTaken);
            return false;
        }
        if (header.str(QStringLiteral("dh")) != number)
            header.setValue(QStringLiteral("dh"), number);
        for (const DocumentLineSet& set : sets)
            stampLineSet(number, set);
        if (newNumber) {
            // Rows that another, since deleted, document of this number left in a set are not
            // taken over by this one.
            for (const DocumentLineSet& set : sets) {
                if (!set.lines->isActive())
                    continue;
                QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :dh").arg(set.lines->tableName(), set.numberField);
                QVariantMap params{{QStringLiteral("dh"), number}};
                int i = 0;
                for (auto it = set.fixed.cbegin(); it != set.fixed.cend(); ++it, ++i) {
                    sql += QStringLiteral(" AND %1 = :f%2").arg(it.key()).arg(i);
                    params.insert(QStringLiteral("f%1").arg(i), it.value());
                }
                db->exec(sql, params);
            }
        }
        // Every code the document stores names a record stored now, held until the commit.
        RequireStoredMasters(header);
        for (const DocumentLineSet& set : sets)
            RequireStoredMasters(*set.lines);
        if (alsoWrite)
            alsoWrite();
        // A save that changes no value of the header or a line writes nothing of them.
        bool changed = false;
        for (const DocumentLineSet& set : sets)
            changed = changed || set.lines->hasChangesToWrite();
        for (const DocumentLineSet& set : sets)
            if (set.lines->isActive())
                set.lines->updateBatch();
        if (beforeHeader)
            beforeHeader();
        changed = changed || header.hasChangesToWrite();
        header.updateBatch();
        QList<Query*> written;
        for (const DocumentLineSet& set : sets)
            if (set.lines->isActive())
                written << set.lines;
        TakeStoredDocument(header, written, changed);
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (runs.again(e))
            continue;
        ReportDocumentSaveFailure(e, refusedAsStale);
        return false;
    }
}

void TakeStoredDocument(Query& header, const QList<Query*>& lines, bool written)
{
    Database* db = header.database();
    const QString key = header.keyField();
    if (written && db->columnsOf(header.tableName()).contains(Query::versionField()))
        db->exec(QStringLiteral("update %1 set %2 = %2 + 1 where %3 = :key").arg(header.tableName(), Query::versionField(), key),
                 {{QStringLiteral("key"), header.value(key)}});
    // What the window shows and prints after the save is the document as stored: the copies the
    // save took and those another workstation's rename carried onto rows it did not write.
    header.refreshRow(header.row());
    for (Query* set : lines)
        set->refreshStored();
}

void ReportDocumentSaveFailure(const DbError& error, const std::function<void(const DbError&)>& refusedAsStale)
{
    if (error.isRelatedChange()) {
        Messages::information(error.message());
    } else if (error.isStale()) {
        if (refusedAsStale)
            refusedAsStale(error);
        else
            Messages::information(StaleDocumentMessage(error));
    } else if (error.isUniqueViolation()) {
        Messages::information(kNumberTaken);
    } else {
        Messages::information(QStringLiteral("保存失败：%1").arg(error.message()));
    }
}

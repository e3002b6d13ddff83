/*
 * Keeps a window in step with a row that another workstation may change or delete. A window takes
 * the key before it writes; when the write comes back stale, refuse() gives the reason and
 * showStored() replaces the pending input with the stored row. rereadCurrent() does its reread
 * earlier, before a change begins.
 */
#include "StoredRecord.h"

#include "DbError.h"
#include "Messages.h"
#include "Query.h"

namespace StoredRecord {

QVariant readKey(const Query& records)
{
    if (!records.isActive() || records.row() < 0)
        return {};
    const QString key = records.keyField();
    if (key.isEmpty() || !records.hasField(key))
        return {};
    return records.originalValue(key);
}

bool rereadCurrent(Query& records)
{
    if (!records.isActive() || records.row() < 0)
        return true;
    try {
        if (records.refreshRow(records.row()))
            return true;
    } catch (const DbError& e) {
        Messages::information(e.message());
        return false;
    }
    Messages::information(DbError::describe(DbError::Cause::Gone));
    return false;
}

void showStored(Query& records, const QVariant& key)
{
    if (!records.isActive())
        return;
    // Runs before the key test, so a record being added, which has no key, is dropped too.
    records.cancelBatch();
    if (key.isNull())
        return;
    try {
        if (records.locate(records.keyField(), key))
            records.refreshRow(records.row());
    } catch (const DbError&) {
        // What cannot be read now is read again by the window's next load.
    }
}

void refuse(const DbError& error, Query& records, const QVariant& key)
{
    Messages::information(error.message());
    showStored(records, key);
}

} // namespace StoredRecord

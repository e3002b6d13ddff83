#pragma once
#include <QVariant>

class DbError;
class Query;

// A master record that another workstation may change or delete while this window holds it. A
// save or delete writes the record only as it was read (the row version); when it is no longer so,
// the write is refused and the window shows the record as it is stored now.
namespace StoredRecord {

// The key of the current row as it was read (null for a row being added or for no row).
QVariant readKey(const Query& records);

// 修改 starts from the record as stored now: the current row is read again. When another
// workstation has deleted it, says so, takes it off the list and returns false.
bool rereadCurrent(Query& records);

// After a refused write: the pending input is given up and the record with `key` is read again as
// stored (taken off the list when it is gone). Reading failures are left to the next load.
void showStored(Query& records, const QVariant& key);

// Says why the write was refused (the record was changed or deleted by another workstation), then
// shows the record as stored.
void refuse(const DbError& error, Query& records, const QVariant& key);

} // namespace StoredRecord

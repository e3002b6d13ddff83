#pragma once
#include <QDate>
#include <QList>
#include <QString>

class Database;

// One box of the data clearing: a document kind, or the repair work orders in one state.
struct ClearingItem {
    QString caption;
    QString kind;         // "05" … "27", or "99" for repair work orders
    QString repairState;  // state of the work orders; empty for a document kind
};

// The 27 boxes of the data clearing in the order they are processed: 23 document kinds, then the
// work orders "待修", "在修", "已完工", "已出厂". Openings (01 to 04) and settled work orders are
// never offered.
const QList<ClearingItem>& clearingItems();

// Account-set clearing: deletes every document except the openings (01 to 04) with its lines, and
// every repair work order with its fault, labour and fee lines and handover checklists. One
// transaction: on failure it throws DbError and nothing has been deleted.
void ClearAccountSet(Database& db);

// Deletes the documents of one item dated from `from` to `to` (both days included) with their
// lines; a work order goes with its fault, labour, material and fee lines and its handover checklist.
void DeleteDocumentsOfKind(Database& db, const ClearingItem& item, const QDate& from, const QDate& to);

// Data clearing: DeleteDocumentsOfKind for each item in order, all in one transaction. On failure
// it throws DbError and nothing has been deleted.
void ClearDocuments(Database& db, const QList<ClearingItem>& items, const QDate& from, const QDate& to);

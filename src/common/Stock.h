#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class Query;

// Stock quantities and default prices, summed from the stored documents on every call (there is
// no stored balance and nothing is cached). Lines join their headers on the number `dh`; the
// audit flag is never looked at, so documents count as soon as they are stored. Each routine runs
// one statement with bound values that starts from the goods' lines (index ywmx(bh) or ywmx(txm)).

// Kind sets of the two stock rules.
//   full rule (CurrentStock):      in  01 06 11 14 18 23 25 by ckid, 16 by ckid1
//                                  out 07 10 13 15 16 19 24 by ckid
//   book rule (StockByWarehouse):  the same without retail (13, 23) and requisitions (24, 25)
namespace StockKinds {
const QStringList& fullIn();     // by ckid; transfers (16) come in by ckid1
const QStringList& fullOut();    // by ckid, transfers included
const QStringList& bookIn();
const QStringList& bookOut();    // without transfers, which count on their own
} // namespace StockKinds

// Quantity of a goods item in a warehouse under the full rule. `fieldName` "bh" matches the
// lines' goods code, "txm" their stored barcode (any other name fails with a DbError). Code and
// warehouse are trimmed. Runs on dm->ado_gy and leaves it open on its one row (column `sl`).
int CurrentStock(const QString& fieldName, const QString& code, const QString& warehouseId);

// Book quantity of the stock-taking sheet (book rule): receipts and transfers in minus issues and
// transfers out. Runs on the given query (dm->ado_slcx by the callers) and leaves it open.
int StockByWarehouse(Query* query, const QString& code, const QString& warehouseId);

// True when the current header row names no warehouse (ckid empty once trimmed).
bool IsWarehouseEmpty(Query* header);

// Inside the write transaction of a save that takes goods out of stock, before their stock is
// summed: holds these goods until the transaction ends, so that the saves of two workstations
// that issue the same goods are checked one after the other, each counting what the other stored.
// The goods are taken in the order of their codes, so that two saves never wait on each other. On
// PostgreSQL the goods rows are locked exclusively (spda ... for update), in every warehouse at
// once; on SQLite the write transaction (BEGIN IMMEDIATE) already holds the whole account set.
// Outside a transaction it does nothing. Codes are trimmed; empty ones are left out.
// A save calls it, with the goods of all its lines, before anything else of the save touches
// those goods rows: a row held shared first (the check of the codes a save stores holds its
// goods shared) and asked for exclusively here would wait for another save that holds it shared
// too and waits in turn, a deadlock. Held exclusively first, the later shared hold finds the rows
// held already.
void HoldGoodsStock(Database& db, const QStringList& codes);

// The stock walk of a document that takes goods out of a warehouse, as its save checks it: for
// each line with goods, in order, the stock of the goods before this document (its own stored
// lines of kind `kind` under storedNo given back, when they left the same warehouse), the quantity
// the lines up to this one take of those goods, and the goods' minimum stock. Read on `db`; inside
// a write transaction the goods of the lines are held first (HoldGoodsStock), so that the walk of
// a save counts every issue stored before it and none can come between the walk and the write.
struct OutboundStockLine {
    int row = -1;
    QString code;
    int stock = 0;
    int taken = 0;
    int minStock = 0;
};
QList<OutboundStockLine> OutboundStockWalk(Database& db, Query& lines, const QString& warehouseId, const QString& kind,
                                           const QString& storedNo);
// The first line of the walk that takes more than the stock (-1 when every line is covered).
int OutboundShortLine(const QList<OutboundStockLine>& walk);

// What one line of a document that takes goods out of a warehouse may take of goods `code`: the
// stock of the warehouse, plus what the document's stored lines of kind `kind` under storedNo took
// of the goods out of that warehouse (none when storedNo is empty) as far as its other lines do
// not take it again now (every line but `row`; row -1 counts every line, for a line not yet on the
// document). While the other lines take no more than the document took as stored, this is the
// figure the walk of its save allows the line; each line of a new document is counted against the
// stock alone, and its save then counts them together. Read on `db`.
int OutboundLineAvailable(Database& db, const Query& lines, int row, const QString& code, const QString& warehouseId,
                          const QString& kind, const QString& storedNo);

// The number a document header on its current row is stored under, as it was read: empty for a
// header not stored yet (appended, or no row).
QString StoredDocumentNumber(const Query& header);

// Default unit price of a new line: the `dj` of the goods on the single newest header (highest id)
// that matches, else 0. Older documents are never searched.
//   with a partner:    the partner's newest header of `kind` in the warehouse, or of
//                      `overrideKind` when one is given ("05" for purchase orders, "09" for
//                      sales orders), and on it the newest line of that kind with the goods;
//   without a partner: kinds 01, 14, 17, 18 take the newest of 01, 14, 18 into the warehouse or
//                      16 into it by ckid1; kinds 15, 16, 19 the newest of 15, 16, 19 out of it;
//                      any other kind finds nothing; then the newest line with the goods.
// `headers` (dm->ado_cx) and `lines` (dm->ado_cx1) are closed first; `headers` is left on the header
// found, with the price as `dj`.
double LastUnitPrice(Query* headers, Query* lines, const QString& partnerId, const QString& itemCode,
                     const QString& overrideKind, const QString& kind, const QString& warehouseId);

#pragma once
#include "DocumentRules.h"
#include "RepairOrders.h"
#include "Stock.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <QString>
#include <QStringList>

class Database;
class DbError;
class Query;

// The material requisition (领料单, kind 24, numbers "LL"): goods issued from one warehouse to the
// workshop. Its lines are at the same time the material lines of the repair order it serves
// (wxdjlx '99', wxdh the order number): a requisition for an order stamps the order's material
// lines with its number, and every save and delete re-totals the orders its lines belong to, in
// the same transaction. The order is always named by the caller or read from the stored lines,
// never taken from whatever a window loaded last.

namespace Requisition {
QString kind();      // "24"
QString kindName();  // "领料单"
QString prefix();    // "LL"
} // namespace Requisition

// Material lines of the order that no requisition has issued yet (their dh is empty).
int UnissuedRepairMaterials(Database& db, const QString& orderNo);

// The orders whose material lines the stored requisition `number` issued.
QStringList RequisitionOrders(Database& db, const QString& number);

// The requisitions whose lines carry the order's material lines, oldest first, and the newest of
// them that is not audited (empty when there is none).
QStringList OrderRequisitions(Database& db, const QString& orderNo);
QString OpenOrderRequisition(Database& db, const QString& orderNo);

// What the lines of a requisition take from the stock of its warehouse, line by line: the stock
// of the line's goods before this requisition (its own stored lines given back, when they left
// the same warehouse), the quantity the lines up to this one take of that goods, and the goods'
// minimum stock.
using RequisitionStockLine = OutboundStockLine;
QList<RequisitionStockLine> RequisitionStockWalk(Database& db, Query& lines, const QString& warehouseId,
                                                 const QString& storedNo);
// The first line of the walk that takes more than the stock (-1 when every line is covered).
int RequisitionShortLine(const QList<RequisitionStockLine>& walk);

// Writes the requisition on the current row of `header` with `lines`, in one transaction. The
// orders it touches (`orderNo`, empty for a free requisition, and every order its stored lines
// belong to) are held first, in the order of their numbers, before anything of them is read, so
// that a settlement and this save of one order never both pass. Refusals, each with nothing
// written and the datasets keeping the user's input: a stored requisition deleted or written by
// another workstation since it was read, or a stored line of `lines` (or one of `removedLines`,
// the keys of the stored lines the window took out of them) that is no longer free or the
// requisition's own, or no longer as it was read, since another requisition issued it or another
// seat wrote or deleted it meanwhile, or the order it serves (`orderNo`) deleted, or an order of
// `ordersRead` no longer stored as the window read it (RequireRepairOrderAsRead, the refusal
// naming the order): these go to `refusedAsStale` (a window shows what is stored there), or show
// the document's state-changed or deleted message; another requisition holding
// its number ("单号已存在，请重新输入！"); an order it touches stored settled or gone (its amount is
// what was settled: "单据已被结算，不能修改！"); with negative stock forbidden, a line taking more
// than the warehouse holds ("库存不足，不能出库 ！", the lines' cursor on that line). Then the header
// and the lines are written, the orders re-totalled, the header's amount set to the sum of its
// stored lines and its version raised (also when only lines changed; a save that changes no value
// writes nothing and keeps it), and the datasets take what is stored. Of an order the requisition
// relies only on its state and the material lines it issues: `ordersRead` gives their state alone,
// so that an order given another customer or vehicle meanwhile takes the requisition as before. `previousNo` is the number the
// requisition was stored under (empty for a new one). On a database error nothing is written,
// the datasets keep the user's input and "保存失败：…" is shown. True when saved.
bool SaveRequisition(Query& header, Query& lines, const QString& previousNo, const QString& orderNo,
                     const std::function<void(const DbError&)>& refusedAsStale = {},
                     const QList<QVariant>& removedLines = {}, const QList<RepairOrderRead>& ordersRead = {});

// Deletes the lines of the stored requisition `number`, also when they are the material lines of
// a repair order, and re-totals those orders; runs inside the caller's transaction.
void DeleteRequisitionLines(Database& db, const QString& number);

// The change and delete rules of the requisition, shared by its window and its list: a delete
// takes the lines away and re-totals their orders in the delete's transaction; it is refused
// while one of those orders is stored settled or gone ("单据已被结算，不能删除！"), the orders held
// (in the order of their numbers) before their state is read.
DocumentRules RequisitionRules();

#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

class Query;

// The fulfilled quantity (dhsl) and closed flag (gb) of order lines, for purchase orders fulfilled
// by receipts and sales orders fulfilled by deliveries alike. A fulfilling line carries the order
// line's link in its link column (the order number followed by the order line's id,
// OrderLineReference); an order line's dhsl is the sum of the quantities of the stored fulfilling
// lines that carry its link, and it is closed once dhsl reaches its ordered quantity.
// The routines run on the account set's connection and take part in the caller's transaction.
namespace OrderProgress {

// Which kinds and which link column make one flow from orders to the documents that fulfil them.
struct Flow {
    QString orderKind;    // "05"
    QString fulfilKind;   // "06"
    QString linkColumn;   // "cgddh"
};

// Purchase orders (05) received by purchase receipts (06), linked in cgddh.
const Flow& purchase();
// Sales orders (09) delivered by sales deliveries (10), linked in xsddh.
const Flow& sales();

// The links named by the stored lines of a fulfilling document (each once).
QStringList storedLinks(const Flow& flow, const QString& documentNo);

// An order line as the document window read it when the clerk drew it onto the document (选单):
// what a save of the document relies on of the order, compared again under the order's lock.
// The order's other fields (remark, date, department, handler, warehouse) are not relied on: the
// draw copied what it takes of them onto the document.
struct DrawnLine {
    QString order;         // the order's number
    QString partnerId;     // the order's partner (wlid)
    double total = 0;      // the order's total (je)
    bool audited = false;  // the order's audit flag (sh)
    int quantity = 0;      // the line's ordered quantity (sl)
    bool closed = false;   // the line's closed flag (gb)
};
// Drawn order lines by their link.
using DrawnLines = QHash<QString, DrawnLine>;

// What a refusal says of an order that another workstation deleted or changed since it was drawn:
// "采购订单 CD… 已被其他工作站删除，请重新选单！" ("…已被其他工作站修改，…").
QString orderDeletedMessage(const Flow& flow, const QString& orderNo);
QString orderChangedMessage(const Flow& flow, const QString& orderNo);

// Sets dhsl and gb of the order lines with these links from the stored fulfilling lines, leaving
// out the lines of `leavingDocument` (a document about to be deleted); a figure that does not
// move is not written, so that no order line's version moves for nothing (the order headers are
// only locked, never written). The orders are locked first, in the order of their numbers. Then
// every link of `drawn` that is among `links` is compared with the stored order and line: the
// order gone raises a DbError with orderDeletedMessage, its partner, total or audit flag or the
// line's quantity or closed flag changed (or the line gone) one with orderChangedMessage, so that
// the caller's transaction writes nothing. A link of `required` (named by the lines being saved)
// whose order line is no longer stored raises orderDeletedMessage as well (the order's number
// taken from `drawn`, or left out when it is not there); any other missing one has nothing to
// recount.
void recompute(const Flow& flow, const QStringList& links, const QString& leavingDocument = {},
               const QStringList& required = {}, const DrawnLines& drawn = {});

// Order-line quantities that a change in progress has taken off a stored fulfilling document: per
// link, what its stored lines carry beyond the lines now in `lines`. Only the positive ones.
QHash<QString, int> releasedQuantities(const Flow& flow, const QString& documentNo, Query* lines);

} // namespace OrderProgress

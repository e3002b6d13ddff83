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

// Sets dhsl and gb of the order lines with these links from the stored fulfilling lines, leaving
// out the lines of `leavingDocument` (a document about to be deleted). The orders are locked
// first, in the order of their numbers. A link of `required` (named by the lines being saved) whose
// order line is no longer stored (another workstation changed or deleted the order) raises a
// DbError with "单据已被其他工作站删除，请刷新后重试！", so that the caller's transaction writes
// nothing; any other missing one has nothing to recount.
void recompute(const Flow& flow, const QStringList& links, const QString& leavingDocument = {},
               const QStringList& required = {});

// Order-line quantities that a change in progress has taken off a stored fulfilling document: per
// link, what its stored lines carry beyond the lines now in `lines`. Only the positive ones.
QHash<QString, int> releasedQuantities(const Flow& flow, const QString& documentNo, Query* lines);

} // namespace OrderProgress

#pragma once
#include <QString>
#include <QStringList>

// The received quantity (dhsl) and closed flag (gb) of purchase-order lines. A receipt line that
// fulfils an order line carries the line's link in cgddh (the order number followed by the order
// line's id, OrderLineReference); an order line's dhsl is the sum of the quantities of the stored
// receipt lines that carry its link, and it is closed once dhsl reaches its ordered quantity.
// The routines run on the account set's connection and take part in the caller's transaction.
namespace OrderProgress {

// The links named by the stored lines of a receipt (each once).
QStringList storedLinks(const QString& receiptNo);

// Sets dhsl and gb of the order lines with these links from the stored receipt lines, leaving
// out the lines of `leavingReceipt` (a receipt about to be deleted).
void recompute(const QStringList& links, const QString& leavingReceipt = {});

} // namespace OrderProgress

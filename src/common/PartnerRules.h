#pragma once
#include "AllocationLines.h"
#include "DocumentRules.h"
#include "OrderProgress.h"

// The change and delete rules that the purchase and the sales side share, each side naming its own
// kinds, columns and texts.
class Database;

namespace PartnerRules {

struct Side {
    QString orderKind;          // the orders whose deposits make the partner's advance
    QString settlementKind;     // the payments or collections that offset it
    QString amountField;        // money paid or collected on a document itself (fkje / skje)
    QString settledField;       // money settled on a document, its own amount included (fkje2 / skje2)
    QString offsetField;        // the advance a settlement offsets (yfcd / yscd)
    QString moneyRecordMessage; // a fulfilment with money settled since its save cannot be deleted
    const OrderProgress::Flow& (*flow)() = nullptr;
    AllocationConfig (*allocations)() = nullptr;
};

// Inside a write transaction on `db`: holds the advance of the partner until the transaction ends,
// so that two workstations that offset or delete a deposit of one partner count one after the
// other (on PostgreSQL a lock of its own keyed by the partner's code; on SQLite the write
// transaction already holds the whole set).
void holdAdvance(Database& db, const QString& partnerId);

// The partner's advance: the deposits of its orders (orderKind, depositField) less what its
// settling documents (settlementKind, offsetField) have offset, counted under holdAdvance.
double lockedAdvance(const QString& partnerId, const QString& orderKind, const QString& depositField,
                     const QString& settlementKind, const QString& offsetField);

// An order with anything fulfilled is executed; a delete must leave the partner's advance (the
// deposits of all its orders less what its settlements have offset) covering the order's deposit,
// else "预付款余额不足，不能删除！".
DocumentRules order(const Side& side);
// A receipt or delivery that a settlement settles, or with money recorded on it since its save,
// stays; its delete takes its quantities off the order lines it fulfilled.
DocumentRules fulfilment(const Side& side);
// A return that a settlement settles stays; the delete says so with `deleteMessage`.
DocumentRules returned(const QString& deleteMessage);
// Nothing refers to a settlement; its delete takes its allocations back off what it settled.
DocumentRules settlement(const Side& side);

} // namespace PartnerRules

#pragma once
#include "AllocationLines.h"
#include "DocumentRules.h"

// The change and delete rules of the purchasing kinds: each document window and its list take
// the same rules from here.
namespace PurchaseRules {

// 采购订单 (05): an order with anything received is executed; a delete must leave the
// supplier's prepayment balance (the deposits of all its orders less what its payments have
// offset) covering the order's deposit, else "预付款余额不足，不能删除！".
DocumentRules order();
// 采购入库单 (06): a receipt a payment settles, or with a payment recorded on it, stays; its delete
// takes its quantities off the order lines it fulfilled.
DocumentRules receipt();
// 采购退货单 (07): a return a payment settles stays; the delete says so with the change's text.
DocumentRules purchaseReturn();
// 采购付款单 (08): nothing refers to a payment; its delete takes its allocations back off the
// receipts and returns it settled.
DocumentRules payment();
// What a payment's lines settle: receipts (06) and returns (07, negative on the lines), whose
// settled amount fkje2 starts from the amount paid or refunded on the document itself (fkje).
AllocationConfig paymentAllocations();

} // namespace PurchaseRules

#pragma once
#include "AllocationLines.h"
#include "DocumentRules.h"

// The change and delete rules of the sales kinds: each document window and its list take the same
// rules from here.
namespace SalesRules {

// 销售订单 (09): an order with anything delivered is executed; a delete must leave the customer's
// advance (the deposits of all its orders less what its collections have offset) covering the
// order's deposit, else "预付款余额不足，不能删除！".
DocumentRules order();
// 销售出库单 (10): a delivery a collection settles, or with money collected on it since its save,
// stays; its delete takes its quantities off the order lines it fulfilled.
DocumentRules delivery();
// 销售退货单 (11): a return a collection settles stays.
DocumentRules salesReturn();
// 销售收款单 (12): nothing refers to a collection; its delete takes its allocations back off the
// deliveries and returns it settled.
DocumentRules collection();
// What a collection's lines settle: deliveries (10) and returns (11, negative on the lines), whose
// settled amount skje2 starts from the amount collected or refunded on the document itself (skje).
AllocationConfig collectionAllocations();

} // namespace SalesRules

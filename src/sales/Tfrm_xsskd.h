#pragma once
#include "SettlementWindow.h"

// 销售收款单: a collection from a customer (kind 12, numbers "SK") that settles its unsettled
// deliveries and returns. Its total is the money received now into an account, the advance taken
// from the customer's order deposits and a discount; its lines allocate the total to the deliveries
// (positive) and returns (negative) picked with 选单. A save, change or delete keeps the settled
// amount of every delivery and return it names in step, inside its own transaction.
class Tfrm_xsskd : public SettlementWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsskd(QWidget* parent = nullptr);
};

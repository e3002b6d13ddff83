#pragma once
#include "SettlementWindow.h"

// 采购付款单: a payment to a supplier (kind 08, numbers "FK") that settles its unpaid receipts and
// returns. Its total is the money paid now from an account, the prepayment taken from the
// supplier's order deposits and a discount; its lines allocate the total to the receipts (positive)
// and returns (negative) picked with 选单. A save, change or delete keeps the settled amount of
// every receipt and return it names in step, inside its own transaction.
class Tfrm_cgfkd : public SettlementWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgfkd(QWidget* parent = nullptr);
};

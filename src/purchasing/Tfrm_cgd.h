#pragma once
#include "OrderFulfilmentWindow.h"

// 采购入库单: purchase receipts (kind 06, numbers "CG"), which bring goods from a supplier into a
// warehouse and may record an amount paid on the spot. Its lines may fulfil purchase-order lines
// (picked with 选单); a save, change, delete or abandoned change keeps the received quantity and
// closed flag of those order lines in step.
class Tfrm_cgd : public OrderFulfilmentWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    void computeAmounts() override;
    PrintVariableList printVariables() override;
    void onShow() override;
};

#pragma once
#include "OrderFulfilmentWindow.h"

// 销售出库单: sales deliveries (kind 10, numbers "XS"), which take goods out of a warehouse to a
// customer and may record an amount received on the spot. Its lines may fulfil sales-order lines
// (picked with 选单); a save, change, delete or abandoned change keeps the delivered quantity and
// closed flag of those order lines in step.
class Tfrm_xsd : public OrderFulfilmentWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    void computeAmounts() override;
    PrintVariableList printVariables() override;
    void onShow() override;
};

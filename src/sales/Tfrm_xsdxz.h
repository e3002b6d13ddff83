#pragma once
#include "AllocationPickDialog.h"

// 销售出库单选择: the customer's deliveries and returns that are not fully settled, picked into the
// lines of a sales collection.
class Tfrm_xsdxz : public AllocationPickDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsdxz(QWidget* parent = nullptr);
};

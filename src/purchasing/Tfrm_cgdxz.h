#pragma once
#include "AllocationPickDialog.h"

// 选择采购入库单: the supplier's receipts and returns that are not fully settled, picked into the
// lines of a purchase payment.
class Tfrm_cgdxz : public AllocationPickDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgdxz(QWidget* parent = nullptr);
};

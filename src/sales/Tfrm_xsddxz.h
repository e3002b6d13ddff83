#pragma once
#include "OrderPickDialog.h"

// 选择销售订单: the open sales-order lines of the delivery's customer, taken into the delivery
// with the quantity still to deliver and their link.
class Tfrm_xsddxz : public OrderPickDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsddxz(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentListWindow.h"

// 采购付款单列表: the purchase payments, the way into the payment window. Its delete takes the
// payment's allocations back off the receipts and returns it settled.
class Tfrm_cgfkdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgfkdlb(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentListWindow.h"

// 采购订单列表: the purchase orders, the way into the order window.
class Tfrm_cgddlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgddlb(QWidget* parent = nullptr);
};

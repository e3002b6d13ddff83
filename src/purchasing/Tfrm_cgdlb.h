#pragma once
#include "DocumentListWindow.h"

// 采购入库单列表: the purchase receipts, the way into the receipt window.
class Tfrm_cgdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgdlb(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentListWindow.h"

// 商品调拨单列表: the transfers between warehouses, the way into their window.
class Tfrm_spdbdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_spdbdlb(QWidget* parent = nullptr);
};

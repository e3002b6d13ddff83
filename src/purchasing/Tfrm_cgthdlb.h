#pragma once
#include "DocumentListWindow.h"

// 采购退货单列表: the purchase returns, the way into the return window.
class Tfrm_cgthdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgthdlb(QWidget* parent = nullptr);
};

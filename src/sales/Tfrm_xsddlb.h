#pragma once
#include "DocumentListWindow.h"

// 销售订单列表: the sales orders, opened, deleted, audited in batches and printed from here.
class Tfrm_xsddlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsddlb(QWidget* parent = nullptr);
};

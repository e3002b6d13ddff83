#pragma once
#include "DocumentListWindow.h"

// 销售收款单列表: the sales collections, the way into the collection window. Its delete takes the
// collection's allocations back off the deliveries and returns it settled.
class Tfrm_xsskdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsskdlb(QWidget* parent = nullptr);
};

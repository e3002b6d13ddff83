#pragma once
#include "DocumentListWindow.h"

// 销售出库单列表: the sales deliveries, opened, deleted, audited in batches and printed from here.
class Tfrm_xsdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsdlb(QWidget* parent = nullptr);
};

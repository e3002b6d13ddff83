#pragma once
#include "DocumentListWindow.h"

// 销售退货单列表: the sales returns, opened, deleted, audited in batches and printed from here.
class Tfrm_xsthdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsthdlb(QWidget* parent = nullptr);
};

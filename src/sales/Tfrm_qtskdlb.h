#pragma once
#include "DocumentListWindow.h"

// 其他收款单列表: the other receipts, opened, deleted, audited in batches and printed from here.
class Tfrm_qtskdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtskdlb(QWidget* parent = nullptr);
};

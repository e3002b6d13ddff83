#pragma once
#include "DocumentListWindow.h"

// 应收期初列表: the opening receivables, opened, deleted, audited in batches and printed from here.
class Tfrm_ysqclb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_ysqclb(QWidget* parent = nullptr);
};

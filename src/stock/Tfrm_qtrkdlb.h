#pragma once
#include "DocumentListWindow.h"

// 其他入库单列表: the other receipts, the way into their window.
class Tfrm_qtrkdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtrkdlb(QWidget* parent = nullptr);
};

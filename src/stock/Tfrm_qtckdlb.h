#pragma once
#include "DocumentListWindow.h"

// 其他出库单列表: the other issues, the way into their window.
class Tfrm_qtckdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtckdlb(QWidget* parent = nullptr);
};

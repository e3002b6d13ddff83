#pragma once
#include "DocumentListWindow.h"

// 其他付款单列表: the way into Tfrm_qtfkd.
class Tfrm_qtfkdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtfkdlb(QWidget* parent = nullptr);
};

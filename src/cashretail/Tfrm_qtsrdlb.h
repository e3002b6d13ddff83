#pragma once
#include "DocumentListWindow.h"

// 其他收入单列表: the way into Tfrm_qtsrd.
class Tfrm_qtsrdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtsrdlb(QWidget* parent = nullptr);
};

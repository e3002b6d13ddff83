#pragma once
#include "DocumentListWindow.h"

// 应付期初列表: the way into Tfrm_yfqcd.
class Tfrm_yfqclb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_yfqclb(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentListWindow.h"

// 退料单列表: the returns, the way into their window.
class Tfrm_tldlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_tldlb(QWidget* parent = nullptr);
};

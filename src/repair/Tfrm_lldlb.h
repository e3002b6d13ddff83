#pragma once
#include "DocumentListWindow.h"

// 领料单列表: the requisitions, the way into their window.
class Tfrm_lldlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_lldlb(QWidget* parent = nullptr);
};

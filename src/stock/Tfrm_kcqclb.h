#pragma once
#include "DocumentListWindow.h"

// 库存期初列表: the opening stock documents, the way into their window.
class Tfrm_kcqclb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_kcqclb(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentListWindow.h"

// 其他支出单列表: the way into Tfrm_qtzcd.
class Tfrm_qtzcdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtzcdlb(QWidget* parent = nullptr);
};

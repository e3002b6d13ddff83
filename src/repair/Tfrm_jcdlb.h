#pragma once
#include "DocumentListWindow.h"

// 接车单列表: the work orders waiting for the workshop (待修), the way into the reception window
// (new, change, view), their delete, 转入车间 and print.
class Tfrm_jcdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_jcdlb(QWidget* parent = nullptr);

    void ToolButton5Click();  // 转入车间
};

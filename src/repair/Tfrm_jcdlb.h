#pragma once
#include "DocumentListWindow.h"

// 接车单列表: the work orders waiting for the workshop (待修), the way into the reception window
// (new, change, view), their delete, 转入车间 and print.
class Tfrm_jcdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_jcdlb(QWidget* parent = nullptr);

    // 修改: the order as it is stored now is what the reception window changes (one deleted since is
    // said so; one moved on to the workshop is said so and shown for viewing).
    void ToolButton3Click();
    void ToolButton5Click();  // 转入车间
};

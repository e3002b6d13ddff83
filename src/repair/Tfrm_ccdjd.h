#pragma once
#include "Tfrm_wgjsd.h"

// 出厂登记单: an order whose vehicle has left, sent back to the workshop by 返修.
class Tfrm_ccdjd : public RepairOrderViewWindow {
    Q_OBJECT
public:
    explicit Tfrm_ccdjd(QWidget* parent = nullptr);

    void ToolButton7Click();  // 返修
};

#pragma once
#include "RepairOrderWindow.h"

// 接车单: the reception of a vehicle, where a repair work order is born: saved, changed and
// deleted while the order waits for the workshop (待修), handed to the workshop by 转入车间.
class Tfrm_jcd : public RepairOrderWindow {
    Q_OBJECT
public:
    explicit Tfrm_jcd(QWidget* parent = nullptr);

    // Opens the window's list on the orders waiting for the workshop and starts a new order
    // ("进入接车单" logged); false when no number could be given.
    bool startNewOrder();

    void ToolButton9Click();   // 车况登记
    void ToolButton10Click();  // 转入车间

protected:
    void newHeaderDefaults() override;
};

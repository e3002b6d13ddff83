#pragma once
#include "RepairOrderWindow.h"

// 接车单: the reception of a vehicle, where a repair work order is born: saved, changed and
// deleted while the order waits for the workshop (待修), handed to the workshop by 转入车间.
class Tfrm_jcd : public RepairOrderWindow {
    Q_OBJECT
public:
    explicit Tfrm_jcd(QWidget* parent = nullptr);

    // Starts a new order ("进入接车单" logged) with the window on the orders waiting for the
    // workshop, read one at a time from the first of them (OpenFirstRepairOrder), so that the new
    // order takes its own time however many wait; false when no number could be given. What the
    // window writes from then on is in writtenOrders().
    bool startNewOrder();

    void ToolButton9Click();   // 车况登记
    void ToolButton10Click();  // 转入车间

protected:
    void newHeaderDefaults() override;
};

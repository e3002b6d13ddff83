#pragma once
#include <QString>

// Which window shows a work order in each state, and opening an order in the window of the state
// it is stored in now (查看 in the manager, the repair queries' drill-down).

// The window class that shows orders in `state` (empty for an unknown state):
// 待修 Tfrm_jcd, 在修 Tfrm_cjwx, 已完工 and 已结算 Tfrm_wgjsd, 已出厂 Tfrm_ccdjd.
QString RepairOrderWindowOf(const QString& state);

// Reads the order's stored state and shows the order for browsing in that state's window (its
// `openOrder`), modally. False, showing nothing, when the order is not stored or its window is not
// there.
bool OpenRepairOrder(const QString& number);

#pragma once
#include "RepairQueryWindow.h"

// 维修项目查询: one row per labour line of the orders registered in the period (an order without labour gives one row with empty line columns).
class Tfrm_wxxmlb : public RepairQueryWindow {
    Q_OBJECT
public:
    explicit Tfrm_wxxmlb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

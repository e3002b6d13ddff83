#pragma once
#include "RepairQueryWindow.h"

// 其他费用查询: one row per fee line of the orders registered in the period (an order without fees gives one row with empty line columns).
class Tfrm_qtfylb : public RepairQueryWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtfylb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

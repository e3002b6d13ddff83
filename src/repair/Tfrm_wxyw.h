#pragma once
#include "RepairQueryWindow.h"

// 维修业务查询: one row per work order registered in the period.
class Tfrm_wxyw : public RepairQueryWindow {
    Q_OBJECT
public:
    explicit Tfrm_wxyw(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

#pragma once
#include "RepairQueryWindow.h"

// 维修材料查询: one row per material line of the orders registered in the period, with its cost and gross margin (BuildRepairMaterials).
class Tfrm_wxcllb : public RepairQueryWindow {
    Q_OBJECT
public:
    explicit Tfrm_wxcllb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

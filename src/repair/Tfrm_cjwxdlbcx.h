#pragma once
#include "WorkOrderQueryDialog.h"

// 查询 of the 车间维修列表: its orders of a period, narrowed by number, partner, department,
// handler, plate, engine and chassis number and maker.
class Tfrm_cjwxdlbcx : public WorkOrderQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cjwxdlbcx(QWidget* parent = nullptr);
};

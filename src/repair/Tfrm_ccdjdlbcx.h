#pragma once
#include "WorkOrderQueryDialog.h"

// 查询 of the 出厂登记单列表: its orders of a period, narrowed by number, partner, department,
// handler, plate, engine and chassis number and maker.
class Tfrm_ccdjdlbcx : public WorkOrderQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_ccdjdlbcx(QWidget* parent = nullptr);
};

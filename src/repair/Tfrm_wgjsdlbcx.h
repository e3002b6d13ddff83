#pragma once
#include "WorkOrderQueryDialog.h"

// 查询 of the 完工结算单列表: its completed orders of a period (settled ones come back when the
// list opens again), narrowed by number, partner, department, handler, plate, engine and chassis
// number and maker.
class Tfrm_wgjsdlbcx : public WorkOrderQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_wgjsdlbcx(QWidget* parent = nullptr);
};

#pragma once
#include "WorkOrderQueryDialog.h"

// 查询 of the reception list: the waiting orders of a period, narrowed by number, partner,
// department, handler, plate, engine and chassis number and maker.
class Tfrm_jcdlbcx : public WorkOrderQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_jcdlbcx(QWidget* parent = nullptr);
};

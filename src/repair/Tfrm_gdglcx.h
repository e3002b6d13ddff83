#pragma once
#include "WorkOrderQueryDialog.h"

// 查询 of the work-order manager: sets the manager's filter, states included, and reloads it.
class Tfrm_gdglcx : public WorkOrderQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_gdglcx(QWidget* parent = nullptr);
};

#pragma once
#include "WorkOrderStateList.h"

// 出厂登记单列表: the orders whose vehicles have left (已出厂); the exit-registration window for
// viewing, and 返修, which sends an order back into the workshop.
class Tfrm_ccdjdlb : public WorkOrderStateList {
    Q_OBJECT
public:
    explicit Tfrm_ccdjdlb(QWidget* parent = nullptr);

    void viewClick();    // 单据查看
    void reworkClick();  // 返修
};

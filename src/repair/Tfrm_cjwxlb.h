#pragma once
#include "WorkOrderStateList.h"

// 车间维修列表: the orders in the workshop (在修); the way into the workshop window, dispatch and
// the order's material requisition, and 转出车间.
class Tfrm_cjwxlb : public WorkOrderStateList {
    Q_OBJECT
public:
    explicit Tfrm_cjwxlb(QWidget* parent = nullptr);

    void workshopClick();     // 车间维修
    void dispatchClick();     // 派工
    void requisitionClick();  // 领料
    void moveOutClick();      // 转出车间
};

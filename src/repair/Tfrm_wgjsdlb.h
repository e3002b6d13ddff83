#pragma once
#include "WorkOrderStateList.h"

// 完工结算单列表: the completed and the settled orders; the way into the completion-settlement
// window, and 出厂 of a settled order.
class Tfrm_wgjsdlb : public WorkOrderStateList {
    Q_OBJECT
public:
    explicit Tfrm_wgjsdlb(QWidget* parent = nullptr);

    void settleClick();  // 完工结算
    void exitClick();    // 出厂
};

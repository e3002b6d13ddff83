#pragma once
#include "RepairLinePicker.h"

// 其他费用快速查询: the quick picker of the fee lines.
class Tfrm_fycx : public RepairLinePicker {
    Q_OBJECT
public:
    explicit Tfrm_fycx(QWidget* parent = nullptr);
};

#pragma once
#include "RepairLinePicker.h"

// 维修故障快速查询: the quick picker of the fault lines.
class Tfrm_wxgzcx : public RepairLinePicker {
    Q_OBJECT
public:
    explicit Tfrm_wxgzcx(QWidget* parent = nullptr);
};

#pragma once
#include "RepairLinePicker.h"

// 维修项目快速查询: the quick picker of the labour lines' repair items.
class Tfrm_wxxmcx : public RepairLinePicker {
    Q_OBJECT
public:
    explicit Tfrm_wxxmcx(QWidget* parent = nullptr);
};

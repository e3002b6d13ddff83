#pragma once
#include "MasterQuickPicker.h"

// 职员快速查询: the quick picker of employees.
class Tfrm_zycx : public MasterQuickPicker {
    Q_OBJECT
public:
    explicit Tfrm_zycx(QWidget* parent = nullptr);
};

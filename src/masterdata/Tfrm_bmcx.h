#pragma once
#include "MasterQuickPicker.h"

// 部门快速查询: the quick picker of departments.
class Tfrm_bmcx : public MasterQuickPicker {
    Q_OBJECT
public:
    explicit Tfrm_bmcx(QWidget* parent = nullptr);
};

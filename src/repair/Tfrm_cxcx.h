#pragma once
#include "MasterQuickPicker.h"

// 车型快速查询: the quick picker of the vehicle editor's 车型.
class Tfrm_cxcx : public MasterQuickPicker {
    Q_OBJECT
public:
    explicit Tfrm_cxcx(QWidget* parent = nullptr);
};

#pragma once
#include "MasterQuickPicker.h"

// 维修类型快速查询: the quick picker of the work orders' 维修类型.
class Tfrm_wxlxcx : public MasterQuickPicker {
    Q_OBJECT
public:
    explicit Tfrm_wxlxcx(QWidget* parent = nullptr);
};

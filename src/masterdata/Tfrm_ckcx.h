#pragma once
#include "MasterQuickPicker.h"

// 仓库快速查询: the quick picker of warehouses.
class Tfrm_ckcx : public MasterQuickPicker {
    Q_OBJECT
public:
    explicit Tfrm_ckcx(QWidget* parent = nullptr);

protected:
    void closing() override;
};

#pragma once
#include "ReportQueryDialog.h"

// 查询 of 维修业务查询: the orders by number, owner, department, handler, vehicle, maker and state.
class Tfrm_wxywcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_wxywcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

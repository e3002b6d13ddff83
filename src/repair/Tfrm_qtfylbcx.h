#pragma once
#include "ReportQueryDialog.h"

// 查询 of 其他费用查询: the fee lines by owner, fee, plate and state.
class Tfrm_qtfylbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_qtfylbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

/*
 * Turns the dialog's dates and filters into the rows of Tfrm_cgddzxzkb.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 采购订单执行状况表.
class Tfrm_cgddzxzkbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgddzxzkbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

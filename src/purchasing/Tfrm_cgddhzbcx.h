/*
 * Turns the dialog's dates and filters into the rows of Tfrm_cgddhzb.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 采购订单汇总表.
class Tfrm_cgddhzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgddhzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

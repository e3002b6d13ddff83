/*
 * Turns the dialog's dates and filters into the rows of Tfrm_cgddmxb.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 采购订单明细表.
class Tfrm_cgddmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgddmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

/*
 * Declares the dialog that passes its filters to the order detail.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 销售订单明细表.
class Tfrm_xsddmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsddmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

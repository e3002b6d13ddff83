/*
 * Declares the dialog that passes its filters to the order summary.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 销售订单汇总表.
class Tfrm_xsddhzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsddhzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

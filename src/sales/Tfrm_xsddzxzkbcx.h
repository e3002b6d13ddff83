/*
 * Declares the dialog whose runQuery override feeds the Tfrm_xsddzxzkb report.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 销售订单执行状况表.
class Tfrm_xsddzxzkbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsddzxzkbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

/*
 * Declares the dialog whose runQuery override feeds the Tfrm_xsmxb report.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 销售明细表.
class Tfrm_xsmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

/*
 * Declares the dialog whose runQuery override feeds the Tfrm_ysmxb report.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 应收明细表.
class Tfrm_ysmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_ysmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

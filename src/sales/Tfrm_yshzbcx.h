/*
 * Declares the dialog whose runQuery override feeds the Tfrm_yshzb report.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 应收汇总表.
class Tfrm_yshzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_yshzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

/*
 * Declares the dialog whose runQuery override feeds the Tfrm_xshzb report.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 销售汇总表.
class Tfrm_xshzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xshzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

#pragma once
#include "ReportWindow.h"

// 收支汇总表: per account, the opening, the income and expense of the period and the closing balance; 明细 opens the account's statement.
class Tfrm_szhzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_szhzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

#pragma once
#include "ReportWindow.h"

// 应收汇总表: per customer, the opening balance, increases, decreases and closing balance; 明细 opens the customer's statement.
class Tfrm_yshzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_yshzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

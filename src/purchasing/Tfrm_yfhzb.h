#pragma once
#include "ReportWindow.h"

// 应付汇总表: per supplier, the opening balance, increases, decreases and closing balance; 明细 opens the supplier's statement.
class Tfrm_yfhzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_yfhzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

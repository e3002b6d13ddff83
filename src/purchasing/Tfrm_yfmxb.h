#pragma once
#include "ReportWindow.h"

// 应付明细表: the statement of one supplier's payables with a running balance; 明细 opens the document of the row.
class Tfrm_yfmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_yfmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

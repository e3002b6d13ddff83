#pragma once
#include "ReportWindow.h"

// 应收明细表: the statement of one customer's receivables with a running balance; 明细 opens the document of the row.
class Tfrm_ysmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_ysmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

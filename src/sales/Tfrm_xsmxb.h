#pragma once
#include "ReportWindow.h"

// 销售明细表: the delivery and return lines of the period; 明细 opens the document of the line.
class Tfrm_xsmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

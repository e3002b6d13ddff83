#pragma once
#include "ReportWindow.h"

// 采购明细表: the receipt and return lines; 明细 opens the document of the line.
class Tfrm_cgmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

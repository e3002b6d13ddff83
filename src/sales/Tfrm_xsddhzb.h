#pragma once
#include "ReportWindow.h"

// 销售订单汇总表: the order lines of the period summed per goods; 明细 opens the goods' order lines.
class Tfrm_xsddhzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsddhzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

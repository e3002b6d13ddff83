#pragma once
#include "ReportWindow.h"

// 采购订单汇总表: the purchase order lines summed per goods; 明细 lists the goods' order lines.
class Tfrm_cgddhzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgddhzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

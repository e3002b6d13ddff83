#pragma once
#include "ReportWindow.h"

// 销售订单明细表: the order lines of the period with their deliveries; 明细 opens the order.
class Tfrm_xsddmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsddmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

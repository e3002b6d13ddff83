#pragma once
#include "ReportWindow.h"

// 采购订单明细表: the purchase order lines with what was received against each; 明细 opens the order.
class Tfrm_cgddmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgddmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

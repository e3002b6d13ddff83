#pragma once
#include "ReportWindow.h"

// 销售订单执行状况表: the order lines of the period summed per goods with what is still to deliver.
class Tfrm_xsddzxzkb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsddzxzkb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

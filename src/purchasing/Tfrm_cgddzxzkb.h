#pragma once
#include "ReportWindow.h"

// 采购订单执行状况表: per goods, what was ordered, received and is still to come.
class Tfrm_cgddzxzkb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgddzxzkb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

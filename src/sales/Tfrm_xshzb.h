#pragma once
#include "ReportWindow.h"

// 销售汇总表: the delivery and return lines of the period summed per goods; 明细 opens the goods' lines.
class Tfrm_xshzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_xshzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

#pragma once
#include "ReportWindow.h"

// 采购汇总表: receipts and returns summed per goods; 明细 lists the goods' lines.
class Tfrm_cghzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_cghzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

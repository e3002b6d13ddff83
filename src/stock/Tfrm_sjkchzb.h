#pragma once
#include "ReportWindow.h"

// 实际库存汇总表: per goods the opening, receipts, issues and closing quantity of a period; 明细 opens
// the goods' actual-stock ledger over the same period and warehouse.
class Tfrm_sjkchzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_sjkchzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

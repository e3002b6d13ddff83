#pragma once
#include "ReportWindow.h"

// 帐面库存汇总表: per goods the opening, receipts, issues and closing, in quantity and amount; 明细 opens
// the goods' book-stock ledger over the same period and warehouse.
class Tfrm_zmkchzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_zmkchzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

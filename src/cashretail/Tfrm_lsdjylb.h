#pragma once
#include "ReportWindow.h"

// 零售单据一览表: one row per line of the retail sales and returns (suspended ones included), the
// returns' quantities and amounts negative; 明细 shows the lines of the row's document.
class Tfrm_lsdjylb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_lsdjylb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
    // The list's statement: the retail lines within the dates; the caller adds its filters and
    // the order.
    static QString statement();

protected:
    void drillDown() override;
};

#pragma once
#include "ReportWindow.h"

// 帐面库存明细表: one goods item's movements of a period with receipts, issues and the running balance
// in quantity, unit price and amount; 明细 opens the document of the row in its own window.
class Tfrm_zmkcmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_zmkcmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

#pragma once
#include "ReportWindow.h"

// 实际库存明细表: one goods item's movements of a period with the running quantity; 明细 opens the
// document of the row in its own window.
class Tfrm_sjkcmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_sjkcmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

// Opens the document of a stock ledger's row (labelled with the kind name of its line) in the
// window of its kind. The opening, subtotal and opening-stock rows and the retail kinds open nothing.
void OpenStockLedgerDocument(const QString& label, const QString& number);

#pragma once
#include "OrderDocumentWindow.h"

// 采购订单: purchase orders (kind 05, numbers "CD"): what is to be bought from a supplier into a
// warehouse, line by line, with an optional prepayment. Receipts record what arrives against the
// lines (dhsl) and close them (gb); an order with anything received can no longer be changed or
// deleted, and a closed line takes no entry.
class Tfrm_cgdd : public OrderDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgdd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    void computeTotals() override;
    PrintVariableList printVariables() override;
    void onShow() override;
    double defaultLinePrice(const QString& code) override;
};

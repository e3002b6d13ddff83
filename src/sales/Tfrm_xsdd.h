#pragma once
#include "OrderDocumentWindow.h"

// 销售订单: sales orders (kind 09, numbers "XD"): what a customer has ordered for delivery from a
// warehouse, line by line, with an optional deposit. Deliveries record what leaves against the
// lines (dhsl) and close them (gb); an order with anything delivered can no longer be changed or
// deleted, and a closed line takes no entry.
class Tfrm_xsdd : public OrderDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsdd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    void computeTotals() override;
    PrintVariableList printVariables() override;
    void onShow() override;
    double defaultLinePrice(const QString& code) override;
};

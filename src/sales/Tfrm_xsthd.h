#pragma once
#include "DocumentWindow.h"

// 销售退货单: sales returns (kind 11, numbers "XT"): goods a customer sends back into a warehouse,
// with an amount that may be refunded at once from an account.
class Tfrm_xsthd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_xsthd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    void computeTotals() override;
    PrintVariableList printVariables() override;
    void onShow() override;
};

#pragma once
#include "DocumentWindow.h"

// 采购退货单: purchase returns (kind 07, numbers "CT"), which send goods back to a supplier out of
// a warehouse and may record a refund the supplier pays at once.
class Tfrm_cgthd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgthd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    void computeTotals() override;
    PrintVariableList printVariables() override;
    void onShow() override;
};

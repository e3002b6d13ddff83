#pragma once
#include "DocumentWindow.h"

// 其他收款单: money received from a customer outside the collection of deliveries (kind 26,
// numbers "QS"), header only; the repair settlement writes rows of the same kind.
class Tfrm_qtskd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtskd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    PrintVariableList printVariables() override;
    void onShow() override;
};

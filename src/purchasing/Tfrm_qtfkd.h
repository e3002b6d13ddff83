#pragma once
#include "DocumentWindow.h"

// 其他付款单: money paid to a supplier that settles no receipt (kind 27, numbers "QF"), out of a
// cash or bank account. A header without lines.
class Tfrm_qtfkd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtfkd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    PrintVariableList printVariables() override;
    void onShow() override;
};

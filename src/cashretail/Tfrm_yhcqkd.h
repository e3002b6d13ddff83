#pragma once
#include "DocumentWindow.h"

// 银行存取款单: money moved from one cash or bank account (转出帐户) into another (转入帐户), a
// deposit, a withdrawal or any other transfer. A header without lines: the amount leaves the
// from-account and enters the to-account.
class Tfrm_yhcqkd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_yhcqkd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    bool checkHeader() override;
    PrintVariableList printVariables() override;
    QList<Query*> printDataSets() override;
    void onShow() override;
};

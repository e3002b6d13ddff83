#pragma once
#include "DocumentWindow.h"

// 应收期初单: what a customer owed when the account set was started (kind 02, numbers "YS"),
// header only, dated before the opening date.
class Tfrm_ysqcd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_ysqcd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    PrintVariableList printVariables() override;
};

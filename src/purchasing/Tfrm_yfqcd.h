#pragma once
#include "DocumentWindow.h"

// 应付期初单: what the account set owed a supplier before its opening date (kind 03, numbers
// "YF"). A header without lines, dated before the opening date.
class Tfrm_yfqcd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_yfqcd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    PrintVariableList printVariables() override;
};

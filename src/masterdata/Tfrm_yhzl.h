#pragma once
#include "SimpleMasterEditor.h"

// 银行帐户: the editor of one account. Its 关闭 asks with a warning of its own.
class Tfrm_yhzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_yhzl(QWidget* parent = nullptr);
    void BitBtn2Click() override;
};

#pragma once
#include "SimpleMasterEditor.h"

// 仓库资料: the editor of one 仓库.
class Tfrm_ckzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_ckzl(QWidget* parent = nullptr);
};

#pragma once
#include "SimpleMasterEditor.h"

// 部门资料: the editor of one 部门.
class Tfrm_bmzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_bmzl(QWidget* parent = nullptr);
};

#pragma once
#include "SimpleMasterEditor.h"

// 车型资料: the editor of one car type (model name and manufacturer).
class Tfrm_qclxzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_qclxzl(QWidget* parent = nullptr);
};

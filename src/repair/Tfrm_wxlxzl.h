#pragma once
#include "SimpleMasterEditor.h"

// 维修类型资料: the editor of one repair type.
class Tfrm_wxlxzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_wxlxzl(QWidget* parent = nullptr);
};

#pragma once
#include "SimpleMasterEditor.h"

// 故障资料: the editor of one fault phrase.
class Tfrm_gzzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_gzzl(QWidget* parent = nullptr);
};

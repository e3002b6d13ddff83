#pragma once
#include "SimpleMasterEditor.h"

// 维修工艺资料: the editor of one repair process.
class Tfrm_wxgyzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_wxgyzl(QWidget* parent = nullptr);
};

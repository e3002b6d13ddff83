#pragma once
#include "SimpleMasterList.h"

// 部门档案: the department list, also the browse picker of departments.
class Tfrm_bmda : public SimpleMasterList {
    Q_OBJECT
public:
    explicit Tfrm_bmda(QWidget* parent = nullptr);
    void sys_bmdaxz() { selectRecord(); }
};

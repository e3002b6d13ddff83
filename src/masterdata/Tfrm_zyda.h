#pragma once
#include "SimpleMasterList.h"

// 职员档案: the employee list, also the browse picker of employees; 查询 narrows it.
class Tfrm_zyda : public SimpleMasterList {
    Q_OBJECT
public:
    explicit Tfrm_zyda(QWidget* parent = nullptr);
    void sys_zydaxz() { selectRecord(); }
    void ToolButton4Click() override;
};

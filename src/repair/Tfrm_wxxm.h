#pragma once
#include "RepairCatalogueList.h"

// 维修项目: the labour catalogue, also the browse picker of the work orders' labour lines; 查询
// narrows it.
class Tfrm_wxxm : public RepairCatalogueList {
    Q_OBJECT
public:
    explicit Tfrm_wxxm(QWidget* parent = nullptr);
    void sys_wxxmxz() { selectRecord(); }
    void ToolButton4Click() override;
};

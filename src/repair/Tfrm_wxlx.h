#pragma once
#include "RepairCatalogueList.h"

// 维修类型: the repair types, also the browse picker of the work orders' 维修类型.
class Tfrm_wxlx : public RepairCatalogueList {
    Q_OBJECT
public:
    explicit Tfrm_wxlx(QWidget* parent = nullptr);
    void sys_wxlxxz() { selectRecord(); }
};

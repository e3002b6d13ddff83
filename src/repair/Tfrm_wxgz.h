#pragma once
#include "RepairCatalogueList.h"

// 维修故障: the fault phrases, also the browse picker of the work orders' fault lines.
class Tfrm_wxgz : public RepairCatalogueList {
    Q_OBJECT
public:
    explicit Tfrm_wxgz(QWidget* parent = nullptr);
    void sys_wxgzxz() { selectRecord(); }
};

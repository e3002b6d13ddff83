#pragma once
#include "RepairCatalogueList.h"

// 其他费用: the other fees, also the browse picker of the work orders' fee lines.
class Tfrm_qtfy : public RepairCatalogueList {
    Q_OBJECT
public:
    explicit Tfrm_qtfy(QWidget* parent = nullptr);
    void sys_qtfyxz() { selectRecord(); }
};

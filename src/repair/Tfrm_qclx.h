#pragma once
#include "RepairCatalogueList.h"

// 汽车类型: the car types, also the browse picker of the vehicle editor's 车型.
class Tfrm_qclx : public RepairCatalogueList {
    Q_OBJECT
public:
    explicit Tfrm_qclx(QWidget* parent = nullptr);
    void sys_qclxxz() { selectRecord(); }
};

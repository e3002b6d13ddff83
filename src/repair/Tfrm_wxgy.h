#pragma once
#include "RepairCatalogueList.h"

// 维修工艺: the repair processes; the list picks nothing.
class Tfrm_wxgy : public RepairCatalogueList {
    Q_OBJECT
public:
    explicit Tfrm_wxgy(QWidget* parent = nullptr);
};

#pragma once
#include "SimpleMasterList.h"

// 仓库档案: the warehouse list, also the browse picker of warehouses.
class Tfrm_ckda : public SimpleMasterList {
    Q_OBJECT
public:
    explicit Tfrm_ckda(QWidget* parent = nullptr);
    void sys_ckdaxz() { selectRecord(); }

protected:
    bool FormCloseQuery() override;
};

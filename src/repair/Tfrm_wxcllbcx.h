#pragma once
#include "ReportQueryDialog.h"

// 查询 of 维修材料查询: the material lines by owner, goods, requisitioner, plate, warehouse (exactly), nature and state.
class Tfrm_wxcllbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_wxcllbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

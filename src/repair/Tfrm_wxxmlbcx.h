#pragma once
#include "ReportQueryDialog.h"

// 查询 of 维修项目查询: the labour lines by owner, item, mechanic, plate, process, nature and state.
class Tfrm_wxxmlbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_wxxmlbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

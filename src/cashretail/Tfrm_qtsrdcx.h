#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the other income list.
class Tfrm_qtsrdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_qtsrdcx(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the purchase receipt list.
class Tfrm_cgdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgdcx(QWidget* parent = nullptr);
};

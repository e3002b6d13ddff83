#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the purchase order list.
class Tfrm_cgddcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgddcx(QWidget* parent = nullptr);
};

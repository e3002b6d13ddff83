#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the purchase return list.
class Tfrm_cgthdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgthdcx(QWidget* parent = nullptr);
};

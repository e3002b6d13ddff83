#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the stock loss list.
class Tfrm_pkckdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_pkckdcx(QWidget* parent = nullptr);
};

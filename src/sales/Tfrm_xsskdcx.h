#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the sales collection list.
class Tfrm_xsskdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsskdcx(QWidget* parent = nullptr);
};

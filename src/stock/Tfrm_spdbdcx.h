#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the transfer list: the sending and the receiving warehouse.
class Tfrm_spdbdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_spdbdcx(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the bank deposit and withdrawal list.
class Tfrm_yhcqkdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_yhcqkdcx(QWidget* parent = nullptr);
};

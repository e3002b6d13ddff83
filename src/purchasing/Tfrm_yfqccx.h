#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the opening payables list.
class Tfrm_yfqccx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_yfqccx(QWidget* parent = nullptr);
};

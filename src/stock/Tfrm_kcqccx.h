#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the opening stock list: no warehouse, and the dates as typed.
class Tfrm_kcqccx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_kcqccx(QWidget* parent = nullptr);
};

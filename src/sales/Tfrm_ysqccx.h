#pragma once
#include "DocumentQueryDialog.h"

// 查询 of its list: the opening receivables, narrowed by number, department, handler, maker and customer.
class Tfrm_ysqccx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_ysqccx(QWidget* parent = nullptr);
};

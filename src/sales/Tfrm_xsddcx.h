#pragma once
#include "DocumentQueryDialog.h"

// 查询 of its list: the sales orders of a period, narrowed by number, department, handler, maker and customer.
class Tfrm_xsddcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsddcx(QWidget* parent = nullptr);
};

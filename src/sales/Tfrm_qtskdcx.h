#pragma once
#include "DocumentQueryDialog.h"

// 查询 of its list: the other receipts of a period, narrowed by number, department, handler, maker, audit state
// and customer.
class Tfrm_qtskdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_qtskdcx(QWidget* parent = nullptr);
};

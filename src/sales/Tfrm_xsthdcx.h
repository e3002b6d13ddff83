#pragma once
#include "DocumentQueryDialog.h"

// 查询 of its list: the sales returns of a period, narrowed by number, department, handler, maker, audit state
// and customer.
class Tfrm_xsthdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsthdcx(QWidget* parent = nullptr);
};

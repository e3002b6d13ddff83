#pragma once
#include "DocumentQueryDialog.h"

// 查询 of its list: the deliveries of a period, narrowed by number, department, handler, maker, audit state and
// customer.
class Tfrm_xsdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_xsdcx(QWidget* parent = nullptr);
};

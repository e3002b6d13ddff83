#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the other issue list.
class Tfrm_qtckdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_qtckdcx(QWidget* parent = nullptr);
};

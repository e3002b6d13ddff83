#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the requisition list.
class Tfrm_lldcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_lldcx(QWidget* parent = nullptr);
};

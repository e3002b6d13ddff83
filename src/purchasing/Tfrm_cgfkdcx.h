#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the purchase payment list.
class Tfrm_cgfkdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgfkdcx(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the other payment list.
class Tfrm_qtfkdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_qtfkdcx(QWidget* parent = nullptr);
};

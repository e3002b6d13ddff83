#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the other receipt list.
class Tfrm_qtrkdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_qtrkdcx(QWidget* parent = nullptr);
};

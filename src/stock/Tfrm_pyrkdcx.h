#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the stock gain list.
class Tfrm_pyrkdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_pyrkdcx(QWidget* parent = nullptr);
};

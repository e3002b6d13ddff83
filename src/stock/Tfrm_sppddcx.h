#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the stock-taking sheet list.
class Tfrm_sppddcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_sppddcx(QWidget* parent = nullptr);
};

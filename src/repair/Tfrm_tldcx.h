#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the return list.
class Tfrm_tldcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_tldcx(QWidget* parent = nullptr);
};

#pragma once
#include "DocumentQueryDialog.h"

// 查询 of the other expense list.
class Tfrm_qtzcdcx : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_qtzcdcx(QWidget* parent = nullptr);
};

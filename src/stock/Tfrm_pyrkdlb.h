#pragma once
#include "DocumentListWindow.h"

// 盘盈入库单列表: the stock gains; deleting a generated one may reopen its sheet.
class Tfrm_pyrkdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_pyrkdlb(QWidget* parent = nullptr);
};

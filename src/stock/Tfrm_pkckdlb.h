#pragma once
#include "DocumentListWindow.h"

// 盘亏出库单列表: the stock losses; deleting a generated one may reopen its sheet.
class Tfrm_pkckdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_pkckdlb(QWidget* parent = nullptr);
};

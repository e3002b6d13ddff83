#pragma once
#include "DocumentListWindow.h"

// 商品盘点单列表: the stock-taking sheets; deleting one deletes the gain and loss documents
// generated from it.
class Tfrm_sppddlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_sppddlb(QWidget* parent = nullptr);
};

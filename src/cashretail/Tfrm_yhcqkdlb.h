#pragma once
#include "DocumentListWindow.h"

// 银行存取款单列表: the way into Tfrm_yhcqkd.
class Tfrm_yhcqkdlb : public DocumentListWindow {
    Q_OBJECT
public:
    explicit Tfrm_yhcqkdlb(QWidget* parent = nullptr);
};

#pragma once
#include "StockDocumentWindow.h"

// 退料单: goods the workshop did not use, taken back into a warehouse (kind 25, numbers "TL"). A
// stock document of its own: it names no repair order and changes none.
class Tfrm_tld : public StockDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_tld(QWidget* parent = nullptr);
};

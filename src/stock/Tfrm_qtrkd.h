#pragma once
#include "StockDocumentWindow.h"

// 其他入库单: goods that come into one warehouse on no document of their own (kind 14,
// numbers "QI"). A quantity that takes the stock past the goods' maximum is asked about.
class Tfrm_qtrkd : public StockDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtrkd(QWidget* parent = nullptr);
};

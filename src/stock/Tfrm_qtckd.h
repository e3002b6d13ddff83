#pragma once
#include "StockDocumentWindow.h"

// 其他出库单: goods that leave one warehouse on no document of their own (kind 15, numbers
// "QO"). A quantity is refused beyond the warehouse's stock unless negative stock is allowed.
class Tfrm_qtckd : public StockDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_qtckd(QWidget* parent = nullptr);
};

#pragma once
#include "StockDocumentWindow.h"

// 库存期初: the goods that lie in a warehouse when the account set begins (kind 01, numbers
// "QC"), dated before the opening date. No stock limit applies.
class Tfrm_kcqc : public StockDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_kcqc(QWidget* parent = nullptr);
};

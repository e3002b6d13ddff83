#pragma once
#include "StockDocumentWindow.h"

// 商品调拨单: goods moved from a sending warehouse (ckid, 发出仓) to a receiving one (ckid1, 转入仓)
// (kind 16, numbers "DB"). A quantity is refused beyond the sending warehouse's stock unless
// negative stock is allowed; the two warehouses must differ.
class Tfrm_spdbd : public StockDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_spdbd(QWidget* parent = nullptr);

protected:
    void newHeaderDefaults() override;
    bool checkHeader() override;
};

#pragma once
#include "OrderPickDialog.h"

class DataSource;
class Query;
class Tfrm_cgd;

// 选择采购订单: lists the open purchase-order lines of the receipt's supplier and copies the ticked
// ones into the receipt as lines that carry their link, with the quantity still to receive.
class Tfrm_cgddxz : public OrderPickDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgddxz(QWidget* parent = nullptr);

    // The receipt the choice goes into (set by its 选单 before showing).
    void setReceipt(Tfrm_cgd* receipt);

    Query* ado_cgddxz = nullptr;  // the listed order lines
    DataSource* ds_cgddxz = nullptr;
};

#pragma once
#include "CashItemDocument.h"

// 其他收入单: money received into a cash or bank account, one line per income item.
class Tfrm_qtsrd : public CashItemDocument {
    Q_OBJECT
public:
    explicit Tfrm_qtsrd(QWidget* parent = nullptr) : CashItemDocument(income(), parent) {}
};

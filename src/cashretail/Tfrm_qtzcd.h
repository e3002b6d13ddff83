#pragma once
#include "CashItemDocument.h"

// 其他支出单: money paid out of a cash or bank account, one line per expense item.
class Tfrm_qtzcd : public CashItemDocument {
    Q_OBJECT
public:
    explicit Tfrm_qtzcd(QWidget* parent = nullptr) : CashItemDocument(expense(), parent) {}
};

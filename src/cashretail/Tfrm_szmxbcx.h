/*
 * Declares the dialog that fills the account statement.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 收支明细表.
class Tfrm_szmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_szmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

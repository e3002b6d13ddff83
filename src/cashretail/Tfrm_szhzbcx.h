/*
 * Declares the dialog that fills the account summary.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 收支汇总表.
class Tfrm_szhzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_szhzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

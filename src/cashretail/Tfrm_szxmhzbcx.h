/*
 * Declares the dialog that fills the item summary.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 收支项目汇总表.
class Tfrm_szxmhzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_szxmhzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

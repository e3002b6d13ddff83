/*
 * Declares the dialog that fills the Tfrm_cgmxb window through runQuery.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 采购明细表.
class Tfrm_cgmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cgmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

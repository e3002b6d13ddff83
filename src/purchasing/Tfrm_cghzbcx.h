/*
 * Declares the dialog that fills the Tfrm_cghzb window through runQuery.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 采购汇总表.
class Tfrm_cghzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_cghzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

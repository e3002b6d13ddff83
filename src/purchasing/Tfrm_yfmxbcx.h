/*
 * Declares the dialog that fills the Tfrm_yfmxb window through runQuery.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 应付明细表.
class Tfrm_yfmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_yfmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

/*
 * Declares the dialog that fills the Tfrm_yfhzb window through runQuery.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 应付汇总表.
class Tfrm_yfhzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_yfhzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

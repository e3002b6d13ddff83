#pragma once
#include "ReportQueryDialog.h"

// 查询 of 零售毛利表: warehouse, employee, category and goods, each by code.
class Tfrm_lsmlbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_lsmlbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

#pragma once
#include "ReportQueryDialog.h"

// 查询 of 商品销售毛利表: customer, department, employee, warehouse, category and goods, each by code.
class Tfrm_spxsmlbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_spxsmlbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

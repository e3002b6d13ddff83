#pragma once
#include "ReportWindow.h"

// 商品销售毛利表: every delivery and return line of the period with its cost of sales, margin and
// margin rate, and a 合计 row.
class Tfrm_spxsmlb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_spxsmlb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

#pragma once
#include "ReportWindow.h"

// 零售毛利表: every retail sale and return line of the period with its cost of sales, margin and
// margin rate, and a 合计 row.
class Tfrm_lsmlb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_lsmlb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

#pragma once
#include "ReportWindow.h"

// 调拨汇总表: the transfer lines of a period summed per goods item and pair of warehouses.
class Tfrm_dbhzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_dbhzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

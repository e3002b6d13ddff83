#pragma once
#include "ReportWindow.h"

// 收支项目汇总表: the lines of other income and other expense documents summed per item.
class Tfrm_szxmhzb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_szxmhzb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();
};

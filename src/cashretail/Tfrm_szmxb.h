#pragma once
#include "ReportWindow.h"

// 收支明细表: the statement of one account with a running balance; 明细 opens the document of the row.
class Tfrm_szmxb : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_szmxb(QWidget* parent = nullptr);
    static QList<ReportColumn> columns();

protected:
    void drillDown() override;
};

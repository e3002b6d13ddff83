#pragma once
#include "ReportQueryDialog.h"

class QLineEdit;

// 查询 of 零售单据一览表: dates, warehouse, maker, category, goods and number.
class Tfrm_lsdjylbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_lsdjylbcx(QWidget* parent = nullptr);

    QLineEdit* Edit5;  // 单号

protected:
    void FormShow() override;
    bool runQuery() override;
};

/*
 * Adds a constructor and its own runQuery to the common report query dialog.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 调拨汇总表.
class Tfrm_dbhzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_dbhzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

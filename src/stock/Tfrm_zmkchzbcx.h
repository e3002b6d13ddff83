/*
 * Turns the dialog's filters into a summary run by overriding runQuery.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 帐面库存汇总表.
class Tfrm_zmkchzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_zmkchzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

/*
 * Adapts the shared report query dialog to the ledger by overriding runQuery.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 帐面库存明细表.
class Tfrm_zmkcmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_zmkcmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

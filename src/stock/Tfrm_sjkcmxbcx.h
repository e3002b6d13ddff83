/*
 * Declares the filter dialog whose runQuery fills the ledger window Tfrm_sjkcmxb.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 实际库存明细表.
class Tfrm_sjkcmxbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_sjkcmxbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

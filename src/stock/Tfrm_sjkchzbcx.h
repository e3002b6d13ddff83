/*
 * Declares the filter dialog whose runQuery fills the report window Tfrm_sjkchzb.
 */
#pragma once
#include "ReportQueryDialog.h"

// 查询 of 实际库存汇总表.
class Tfrm_sjkchzbcx : public ReportQueryDialog {
    Q_OBJECT
public:
    explicit Tfrm_sjkchzbcx(QWidget* parent = nullptr);

protected:
    bool runQuery() override;
};

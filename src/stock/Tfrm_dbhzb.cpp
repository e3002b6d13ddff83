/*
 * Sets up the transfer summary window on the result query ado_dbhzb, without a detail view, and
 * names Tfrm_dbhzbcx as the dialog that fills it.
 */
#include "Tfrm_dbhzb.h"

#include "Tdm.h"

Tfrm_dbhzb::Tfrm_dbhzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("调拨汇总表");
    c.key = QStringLiteral("dbhzb");
    c.rightStem = QStringLiteral("0506");
    c.queryDialog = QStringLiteral("Tfrm_dbhzbcx");
    c.result = dm->query(QStringLiteral("ado_dbhzb"));
    c.columns = columns();
    c.hasDetail = false;
    c.size = QSize(1000, 540);
    setupReport(c);
}

// Each field name must be one that BuildTransferSummarySql selects; sl and je are its sums.
QList<ReportColumn> Tfrm_dbhzb::columns()
{
    using namespace ReportColumns;
    return {totalLabel("bh", "商品编号"), counted("mc", "商品名称", 130), text("txm", "条形码", 100),
            text("gg", "规格"),           text("lxbm", "分类编号", 70),   text("lxmc", "商品分类"),
            centred("dw", "单位"),        text("ck", "发出仓"),           text("ck1", "转入仓"),
            quantity("sl", "数量"),       amount("je", "金额")};
}

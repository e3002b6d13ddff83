/*
 * Sets up the actual-stock ledger window and opens the document behind its current row. drillDown
 * passes the row's kind label and document number to OpenStockLedgerDocument, a free function that
 * needs no ledger window of its own. That function turns the label into a kind and opens the
 * document if the kind is on its list.
 */
#include "Tfrm_sjkcmxb.h"

#include "DocumentKinds.h"
#include "DocumentOpeners.h"
#include "Query.h"
#include "StockReportColumns.h"
#include "Tdm.h"

Tfrm_sjkcmxb::Tfrm_sjkcmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("实际库存明细表");
    c.key = QStringLiteral("sjkcmxb");
    c.rightStem = QStringLiteral("0513");
    c.queryDialog = QStringLiteral("Tfrm_sjkcmxbcx");
    c.result = dm->query(QStringLiteral("ado_sjkcmxb"));
    c.columns = columns();
    c.size = QSize(720, 520);
    // The month's "当前合计" and "当前累计" rows and the opening "上期结余" row.
    c.ownRows = ReportOwnRowRules::ledger("djlx", {QStringLiteral("当前合计"), QStringLiteral("当前累计")},
                                          {QStringLiteral("上期结余")});
    setupReport(c);
}

QList<ReportColumn> Tfrm_sjkcmxb::columns()
{
    using namespace ReportColumns;
    using StockReportColumns::figure;
    return {StockReportColumns::blankFooter(text("rq", "日期")), text("djlx", "单据类型", 90), text("dh", "单据号", 130),
            figure("srsl", "收入数量"), figure("fcsl", "发出数量"), figure("jcsl", "结存数量")};
}

void Tfrm_sjkcmxb::drillDown()
{
    OpenStockLedgerDocument(result()->str(QStringLiteral("djlx")), result()->str(QStringLiteral("dh")));
}

void OpenStockLedgerDocument(const QString& label, const QString& number)
{
    static const QStringList kinds{"06", "07", "14", "18", "25", "10", "11", "15", "19", "24", "16"};
    // An unknown label gives null and ends here. So does a known kind that is not on the list,
    // such as 01 (opening stock) or 17 (the stock-taking sheet).
    const DocumentKind* kind = documentKindByLineName(label.trimmed());
    if (!kind || !kinds.contains(kind->code))
        return;
    DocumentOpeners::open(kind->code, number);
}

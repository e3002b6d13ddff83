/*
 * Shows receivables per customer and opens the statement of one of them. The rows come from a
 * builder function that Tfrm_yshzbcx passes in, not from a single SQL text. drillDown passes a
 * builder on to Tfrm_ysmxb in the same way.
 */
#include "Tfrm_yshzb.h"

#include "GlobalState.h"
#include "Query.h"
#include "ReceivableLedger.h"
#include "Tdm.h"
#include "Tfrm_ysmxb.h"
#include "WindowRegistry.h"

Tfrm_yshzb::Tfrm_yshzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("应收汇总表");
    c.key = QStringLiteral("yshzb");
    c.rightStem = QStringLiteral("0212");
    c.queryDialog = QStringLiteral("Tfrm_yshzbcx");
    c.result = dm->query(QStringLiteral("ado_yshzb"));
    c.columns = columns();
    c.size = QSize(760, 520);
    c.ownRows = ReportOwnRowRules::totalRow("wlid", "wldw");
    setupReport(c);
}

QList<ReportColumn> Tfrm_yshzb::columns()
{
    using namespace ReportColumns;
    return {text("wlid", "客户编码", 90),         text("wldw", "客户名称", 200),
            amount("qcye", "期初余额", false),     amount("yszj", "应收增加", false),
            amount("ysjs", "应收减少", false),     amount("ysye", "应收余额", false)};
}

void Tfrm_yshzb::drillDown()
{
    // The statement of the row's customer over the summary's dates; the 合计 row names none.
    const QString customer = result()->str(QStringLiteral("wlid")).trimmed();
    // Leaving here keeps the ledger globals and the statement window as they were.
    if (customer.isEmpty())
        return;
    const QString from = periodFrom().toString(Qt::ISODate);
    const QString to = periodTo().toString(Qt::ISODate);
    // Tfrm_ysmxbcx::runQuery writes the same three globals, so the last statement asked for wins,
    // whichever way it was opened.
    G.LedgerDateFrom = from;
    G.LedgerDateTo = to;
    G.LedgerPartnerId = customer;
    auto* ledger = WindowRegistry::instance<Tfrm_ysmxb>();
    ledger->setPeriod(periodFrom(), periodTo());
    // The builder holds copies of the dates and the code, so it does not depend on this function's
    // locals or on the summary's current row.
    ledger->runBuilder(ReceivableDetailColumns(),
                       [from, to, customer](Query* r) { BuildReceivableDetail(r, from, to, customer); });
    ledger->showModal();
}

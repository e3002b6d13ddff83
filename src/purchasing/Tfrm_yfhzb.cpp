/*
 * Shows what is owed per supplier and leads from a row to that supplier's statement. Tfrm_yfhzbcx
 * fills it through a builder function instead of one SQL text, and drillDown fills Tfrm_yfmxb the
 * same way with the period kept from that query.
 */
#include "Tfrm_yfhzb.h"

#include "GlobalState.h"
#include "PayableLedger.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_yfmxb.h"
#include "WindowRegistry.h"

Tfrm_yfhzb::Tfrm_yfhzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("应付汇总表");
    c.key = QStringLiteral("yfhzb");
    c.rightStem = QStringLiteral("0111");
    c.queryDialog = QStringLiteral("Tfrm_yfhzbcx");
    c.result = dm->query(QStringLiteral("ado_yfhzb"));
    c.columns = columns();
    c.size = QSize(760, 520);
    // The total row is recognised by the supplier columns, the same wlid that drillDown tests for
    // being blank.
    c.ownRows = ReportOwnRowRules::totalRow("wlid", "wldw");
    setupReport(c);
}

QList<ReportColumn> Tfrm_yfhzb::columns()
{
    using namespace ReportColumns;
    return {text("wlid", "供应商编号", 90),       text("wldw", "供应商名称", 200),
            amount("qcye", "期初余额", false),     amount("yfzj", "应付增加", false),
            amount("yfjs", "应付减少", false),     amount("yfye", "应付余额", false)};
}

void Tfrm_yfhzb::drillDown()
{
    // The statement of the row's supplier over the summary's dates; the 合计 row names none.
    const QString supplier = result()->str(QStringLiteral("wlid")).trimmed();
    if (supplier.isEmpty())
        return;
    const QString from = periodFrom().toString(Qt::ISODate);
    const QString to = periodTo().toString(Qt::ISODate);
    // The same three globals that Tfrm_yfmxbcx sets, so they describe the statement on screen
    // whichever way it was opened.
    G.LedgerDateFrom = from;
    G.LedgerDateTo = to;
    G.LedgerPartnerId = supplier;
    auto* ledger = WindowRegistry::instance<Tfrm_yfmxb>();
    ledger->setPeriod(periodFrom(), periodTo());
    // The builder captures its strings by value and so does not depend on the locals of this
    // method or on the summary row staying current.
    ledger->runBuilder(PayableDetailColumns(),
                       [from, to, supplier](Query* r) { BuildPayableDetail(r, from, to, supplier); });
    ledger->showModal();
}

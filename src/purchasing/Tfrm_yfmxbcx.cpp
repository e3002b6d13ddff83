/*
 * Runs one supplier's payable statement in the shared Tfrm_yfmxb window and records the choice in
 * the G.Ledger globals. Unlike the summary dialog, it insists on a supplier.
 */
#include "Tfrm_yfmxbcx.h"

#include "GlobalState.h"
#include "Messages.h"
#include "PayableLedger.h"
#include "Tfrm_yfmxb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

Tfrm_yfmxbcx::Tfrm_yfmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::Supplier, {}}};
    c.supplierCode = true;
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
}

bool Tfrm_yfmxbcx::runQuery()
{
    // A text of spaces counts as empty. The check comes before the globals and the report are
    // touched, so a refused query leaves the previous statement and its state as they were.
    if (gys->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("请先选择供应商！"));
        return false;
    }
    // The statement is of the supplier whose code the picker wrote, whatever name was typed over it.
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    const QString supplier = supplierCode();
    G.LedgerDateFrom = from;
    G.LedgerDateTo = to;
    G.LedgerPartnerId = supplier;
    auto* report = WindowRegistry::instance<Tfrm_yfmxb>();
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(PayableDetailColumns(),
                       [from, to, supplier](Query* r) { BuildPayableDetail(r, from, to, supplier); });
    return true;
}

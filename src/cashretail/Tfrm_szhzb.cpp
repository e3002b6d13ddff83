/*
 * Shows one row per account with opening, income, expense and closing amounts. The window only
 * describes its layout and result dataset; Tfrm_szhzbcx sets the period and runs the builder that
 * fills it. From a row, drillDown fills the statement window Tfrm_szmxb for the same period and
 * shows it.
 */
#include "Tfrm_szhzb.h"

#include "AccountLedger.h"
#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_szmxb.h"
#include "WindowRegistry.h"

Tfrm_szhzb::Tfrm_szhzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("收支汇总表");
    c.key = QStringLiteral("szhzb");
    c.rightStem = QStringLiteral("0604");
    c.queryDialog = QStringLiteral("Tfrm_szhzbcx");
    c.result = dm->query(QStringLiteral("ado_szhzb"));
    c.columns = columns();
    c.size = QSize(760, 520);
    c.ownRows = ReportOwnRowRules::totalRow("yhzhid", "yhzh");
    setupReport(c);
}

// The field names have to match those the summary builder delivers.
QList<ReportColumn> Tfrm_szhzb::columns()
{
    using namespace ReportColumns;
    return {text("yhzhid", "帐户编码", 90),           text("yhzh", "帐户名称", 180),
            amount("qcje", "期初金额", false),        amount("bqsrje", "本期收入金额", false, 100),
            amount("bqzcje", "本期支出金额", false, 100), amount("qmye", "期末余额", false)};
}

void Tfrm_szhzb::drillDown()
{
    // The statement of the row's account over the summary's dates (the 合计 row names none, and its
    // statement is empty).
    const QString account = result()->str(QStringLiteral("yhzhid")).trimmed();
    const QString from = periodFrom().toString(Qt::ISODate);
    const QString to = periodTo().toString(Qt::ISODate);
    G.LedgerDateFrom = from;
    G.LedgerDateTo = to;
    G.LedgerAccountId = account;
    auto* ledger = WindowRegistry::instance<Tfrm_szmxb>();
    ledger->setPeriod(periodFrom(), periodTo());
    // The lambda holds copies of the dates and account, so it does not depend on later changes to
    // the G fields.
    ledger->runBuilder(AccountDetailColumns(),
                       [from, to, account](Query* r) { BuildAccountDetail(r, from, to, account); });
    ledger->showModal();
}

#include "AccountLedger.h"

#include "Arithmetic.h"
#include "Query.h"
#include "Tdm.h"

#include <QSqlQuery>
#include <QStringList>
#include <iterator>
#include <vector>

namespace {

enum class Side { Income, Expense };

// One movement of a document: the header amount it takes, with its sign, on which side of which
// account column. The rows of a statement come in this order within a document.
struct AccountEvent {
    const char* kind;
    const char* column;
    bool toAccount;  // the transfer's receiving account (yhzhid1) instead of yhzhid
    Side side;
    int sign;
    const char* label;  // zy of the statement
};

const AccountEvent kEvents[] = {
    {"05", "fkje", false, Side::Expense, 1, "采购订金"},
    {"06", "fkje", false, Side::Expense, 1, "采购付款"},
    {"07", "fkje", false, Side::Expense, -1, "采购退货收款"},
    {"08", "fkje", false, Side::Expense, 1, "付款单"},
    {"09", "skje", false, Side::Income, 1, "销售订金"},
    {"10", "skje", false, Side::Income, 1, "销售收款"},
    {"11", "skje", false, Side::Income, -1, "销售退货付款"},
    {"12", "skje", false, Side::Income, 1, "收款单"},
    {"20", "je", false, Side::Income, 1, "其他收入"},
    {"21", "je", false, Side::Expense, 1, "其他支出"},
    {"22", "je", false, Side::Expense, 1, "银行帐户转出"},
    {"22", "je", true, Side::Income, 1, "银行帐户转入"},
    {"26", "je", false, Side::Income, 1, "其他收款"},
    {"27", "je", false, Side::Expense, 1, "其他付款"},
};

const QString kOpeningKind = QStringLiteral("04");
const QString kTransferKind = QStringLiteral("22");
const QString kMoneyKinds =
    QStringLiteral("'04', '05', '06', '07', '08', '09', '10', '11', '12', '20', '21', '22', '26', '27'");

// What one header adds to a side of its own account (yhzhid), as an SQL expression over ywhz; the
// opening balance counts as income so that an opening is one sum.
QString sideSql(Side side)
{
    QStringList terms;
    if (side == Side::Income)
        terms << QStringLiteral("when '04' then coalesce(je, 0)");
    for (const AccountEvent& e : kEvents)
        if (e.side == side && !e.toAccount)
            terms << QStringLiteral("when '%1' then %2coalesce(%3, 0)")
                         .arg(QLatin1String(e.kind), e.sign < 0 ? QStringLiteral("-") : QString(),
                              QLatin1String(e.column));
    return QStringLiteral("(case djlx %1 else 0 end)").arg(terms.join(QLatin1Char(' ')));
}

struct Figures {
    QString code;
    QString name;
    double opening = 0;
    double income = 0;
    double expense = 0;
};

// The opening before `from` and the income and expense from `from` to `to` of every account named
// by a money document up to the to-date, or of `account` alone when given (listed when any document
// up to the to-date names it), in code order, with the account file's name. Without `listedOnly`
// every account with documents is returned, listed or not.
std::vector<Figures> accountFigures(const QString& from, const QString& to, const QString& account, bool listedOnly)
{
    const bool one = !account.isEmpty();
    // Each header's own account, and a transfer's receiving account as a second movement.
    const QString own = QStringLiteral(
                            "select yhzhid as code, yhzh as name, djlx, rq, %1 as inc, %2 as exp,"
                            " case when rq <= :to then 1 else 0 end as listed from ywhz where %3")
                            .arg(sideSql(Side::Income), sideSql(Side::Expense),
                                 one ? QStringLiteral("yhzhid = :account")
                                     : QStringLiteral("yhzhid <> '' and djlx in (%1)").arg(kMoneyKinds));
    const QString received = QStringLiteral(
                                 "select yhzhid1, yhzh1, djlx, rq, coalesce(je, 0), 0,"
                                 " case when rq <= :to then 1 else 0 end from ywhz where djlx = '22'%1")
                                 .arg(one ? QStringLiteral(" and yhzhid1 = :account")
                                          : QStringLiteral(" and yhzhid1 <> ''"));
    const QString sql =
        QStringLiteral("select s.code, coalesce(a.mc, s.name), s.qcje, s.bqsrje, s.bqzcje from ("
                       " select code, max(name) as name,"
                       " sum(case when djlx = '04' then inc when rq < :from then inc - exp else 0 end) as qcje,"
                       " sum(case when djlx <> '04' and rq >= :from and rq <= :to then inc else 0 end) as bqsrje,"
                       " sum(case when djlx <> '04' and rq >= :from and rq <= :to then exp else 0 end) as bqzcje,"
                       " max(listed) as listed"
                       " from (%1 union all %2) m group by code) s"
                       " left join yhzh a on a.bh = s.code where s.listed >= :listed order by s.code")
            .arg(own, received);
    QVariantMap params{{"from", from}, {"to", to}, {"listed", listedOnly ? 1 : 0}};
    if (one)
        params.insert(QStringLiteral("account"), account);
    QSqlQuery q = dm->ADOConnection1->run(sql, params);
    std::vector<Figures> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), roundMoney(q.value(2).toDouble()),
                        roundMoney(q.value(3).toDouble()), roundMoney(q.value(4).toDouble())});
    return rows;
}

// One account's figures, listed or not.
Figures oneAccount(const QString& from, const QString& to, const QString& account)
{
    if (account.isEmpty())
        return {};
    const std::vector<Figures> rows = accountFigures(from, to, account, false);
    return rows.empty() ? Figures{} : rows.front();
}

} // namespace

double AccountOpening(const QString& date, const QString& account)
{
    return oneAccount(date, date, account).opening;
}

void AccountMovement(const QString& from, const QString& to, const QString& account, double& income,
                     double& expense)
{
    const Figures f = oneAccount(from, to, account);
    income = f.income;
    expense = f.expense;
}

QString AccountDetailColumns()
{
    return QStringLiteral(
        "select rq, dh, djlx, djlx as zy, je as srje, je as zcje, je as ye, wldw from ywhz where 1 = 2");
}

QString AccountSummaryColumns()
{
    return QStringLiteral("select yhzhid, yhzh, je as qcje, je as bqsrje, je as bqzcje, je as qmye from ywhz where 1 = 2");
}

bool BuildAccountDetail(Query* result, const QString& from, const QString& to, const QString& account)
{
    constexpr int kEventCount = int(std::size(kEvents));
    struct Row {
        QVariant rq;
        QString dh;
        QString djlx;
        QString wldw;
        int event;
        double srje;
        double zcje;
    };
    // One pass over the account's documents: the opening balances and everything before the
    // from-date make the opening, as in the summary; the documents within the dates make the rows.
    // No account names no document.
    double opening = 0;
    std::vector<Row> rows;
    if (!account.isEmpty()) {
        QSqlQuery docs = dm->ADOConnection1->run(
            QStringLiteral("select rq, dh, djlx, wldw, yhzhid, yhzhid1, je, fkje, skje from ywhz"
                           " where ((yhzhid = :account and djlx in (%1)) or (djlx = '22' and yhzhid1 = :account))"
                           " and (rq <= :to or djlx = '04') order by rq, id")
                .arg(kMoneyKinds),
            {{"account", account}, {"to", to}});
        while (docs.next()) {
            const QString kind = docs.value(2).toString();
            const double je = roundMoney(docs.value(6).toDouble());
            if (kind == kOpeningKind) {
                opening += je;
                continue;
            }
            const QVariant rq = docs.value(0);
            const bool before = rq.toString() < from;
            const bool own = docs.value(4).toString() == account;
            const bool received = kind == kTransferKind && docs.value(5).toString() == account;
            for (int i = 0; i < kEventCount; ++i) {
                const AccountEvent& e = kEvents[i];
                if (kind != QLatin1String(e.kind) || !(e.toAccount ? received : own))
                    continue;
                const char* c = e.column;
                const double amount =
                    qstrcmp(c, "je") == 0 ? je : roundMoney(docs.value(qstrcmp(c, "fkje") == 0 ? 7 : 8).toDouble());
                const double srje = e.side == Side::Income ? e.sign * amount : 0;
                const double zcje = e.side == Side::Expense ? e.sign * amount : 0;
                if (before)
                    opening += srje - zcje;
                else
                    rows.push_back({rq, docs.value(1).toString(), kind, docs.value(3).toString(), i, srje, zcje});
            }
        }
    }

    const int fields[] = {result->fieldIndex(QStringLiteral("rq")),   result->fieldIndex(QStringLiteral("dh")),
                          result->fieldIndex(QStringLiteral("djlx")), result->fieldIndex(QStringLiteral("zy")),
                          result->fieldIndex(QStringLiteral("srje")), result->fieldIndex(QStringLiteral("zcje")),
                          result->fieldIndex(QStringLiteral("ye")),   result->fieldIndex(QStringLiteral("wldw"))};
    const auto append = [&](const QVariant& rq, const QString& dh, const QString& djlx, const QString& zy,
                            const QVariant& srje, const QVariant& zcje, double ye, const QString& wldw) {
        result->append();
        const int r = result->row();
        const QVariant values[] = {rq, dh, djlx, zy, srje, zcje, ye, wldw};
        for (int f = 0; f < 8; ++f)
            result->setValueAt(r, fields[f], values[f]);
        result->post();
    };
    QString labels[kEventCount];
    for (int i = 0; i < kEventCount; ++i)
        labels[i] = QString::fromUtf8(kEvents[i].label);
    double balance = roundMoney(opening);
    const double start = balance;
    append(QVariant(), QString(), QString(), QStringLiteral("上期结余"), QVariant(), QVariant(), balance, QString());
    double income = 0;
    double expense = 0;
    for (const Row& r : rows) {
        balance = roundMoney(balance + r.srje - r.zcje);
        income += r.srje;
        expense += r.zcje;
        append(r.rq, r.dh, r.djlx, labels[r.event], r.srje, r.zcje, balance, r.wldw);
    }
    income = roundMoney(income);
    expense = roundMoney(expense);
    append(QVariant(), QString(), QString(), QStringLiteral("合计"), income, expense,
           roundMoney(start + income - expense), QString());
    result->first();
    return true;
}

bool BuildAccountSummary(Query* result, const QString& from, const QString& to, const QString& account)
{
    double opening = 0, income = 0, expense = 0, closing = 0;
    for (const Figures& f : accountFigures(from, to, account, true)) {
        const double balance = roundMoney(f.opening + f.income - f.expense);
        result->append();
        result->setValue(QStringLiteral("yhzhid"), f.code);
        result->setValue(QStringLiteral("yhzh"), f.name);
        result->setValue(QStringLiteral("qcje"), f.opening);
        result->setValue(QStringLiteral("bqsrje"), f.income);
        result->setValue(QStringLiteral("bqzcje"), f.expense);
        result->setValue(QStringLiteral("qmye"), balance);
        result->post();
        opening += f.opening;
        income += f.income;
        expense += f.expense;
        closing += balance;
    }
    result->append();
    result->setValue(QStringLiteral("yhzh"), QStringLiteral("合计"));
    result->setValue(QStringLiteral("qcje"), roundMoney(opening));
    result->setValue(QStringLiteral("bqsrje"), roundMoney(income));
    result->setValue(QStringLiteral("bqzcje"), roundMoney(expense));
    result->setValue(QStringLiteral("qmye"), roundMoney(closing));
    result->post();
    result->first();
    return true;
}

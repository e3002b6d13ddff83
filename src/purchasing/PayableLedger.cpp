#include "PayableLedger.h"

#include "Arithmetic.h"
#include "Query.h"
#include "Tdm.h"

#include <QSqlQuery>
#include <QStringList>
#include <iterator>
#include <vector>

namespace {

enum class Side { Increase, Decrease, Information };

// One movement of a document: the header amount it takes, with its sign, on which side. The rows
// of a statement come in this order within a document.
struct PayableEvent {
    const char* kind;
    const char* column;
    bool always;  // listed even when the amount is 0
    Side side;
    int sign;
    const char* kindName;    // djlx of the statement
    const char* settlement;  // jslb
};

const PayableEvent kEvents[] = {
    {"08", "cgzr", false, Side::Increase, -1, "采购付款单", "采购折让"},
    // The prepayment a payment uses is shown only: the deposit lowered the balance when it was paid.
    {"08", "yfcd", false, Side::Information, 1, "采购付款单", "预付冲抵"},
    {"08", "fkje", false, Side::Decrease, 1, "采购付款单", "采购付款"},
    {"06", "je", false, Side::Increase, 1, "采购入库单", "应付金额"},
    {"06", "fkje", false, Side::Decrease, 1, "采购入库单", "采购入库单付款"},
    {"05", "fkje", false, Side::Decrease, 1, "采购订单", "采购订单订金"},
    {"07", "je", true, Side::Increase, -1, "采购退货单", "采购退货金额"},
    {"07", "fkje", false, Side::Decrease, -1, "采购退货单", "采购退货收款金额"},
    {"27", "je", true, Side::Decrease, 1, "其他付款单", "其他付款金额"},
};

const QString kMovementKinds = QStringLiteral("'05', '06', '07', '08', '27'");

// What one header adds to a side, as an SQL expression over ywhz.
QString sideSql(Side side)
{
    QStringList terms;
    for (const PayableEvent& e : kEvents)
        if (e.side == side)
            terms << QStringLiteral("when '%1' then %2coalesce(%3, 0)")
                         .arg(QLatin1String(e.kind), e.sign < 0 ? QStringLiteral("-") : QString(),
                              QLatin1String(e.column));
    // A kind with two amounts on one side would need a sum here; the table has none.
    return QStringLiteral("(case djlx %1 else 0 end)").arg(terms.join(QLatin1Char(' ')));
}

struct Figures {
    QString wlid;
    QString wldw;
    double opening = 0;
    double increases = 0;
    double decreases = 0;
};

// The opening before `from` and the movements from `from` to `to` of every supplier (only `supplier`
// when given; with `listedOnly`, only those with documents up to the to-date), in code order, with
// the partner file's name.
std::vector<Figures> payableFigures(const QString& from, const QString& to, const QString& supplier, bool listedOnly)
{
    const QString inc = sideSql(Side::Increase);
    const QString dec = sideSql(Side::Decrease);
    QString sql = QStringLiteral(
                      "select s.wlid, coalesce(w.mc, s.wldw) as wldw, s.qcye, s.yfzj, s.yfjs from ("
                      " select wlid, max(wldw) as wldw,"
                      " sum(case when djlx = '03' then coalesce(je, 0) when rq < :from then %1 - %2 else 0 end) as qcye,"
                      " sum(case when djlx <> '03' and rq >= :from and rq <= :to then %1 else 0 end) as yfzj,"
                      " sum(case when djlx <> '03' and rq >= :from and rq <= :to then %2 else 0 end) as yfjs,"
                      " max(case when rq <= :to then 1 else 0 end) as listed"
                      " from ywhz where djlx in ('03', %3)%4 group by wlid) s"
                      " left join wldw w on w.bh = s.wlid where s.listed >= :listed order by s.wlid")
                      .arg(inc, dec, kMovementKinds,
                           supplier.isEmpty() ? QString() : QStringLiteral(" and wlid = :wlid"));
    QVariantMap params{{"from", from}, {"to", to}, {"listed", listedOnly ? 1 : 0}};
    if (!supplier.isEmpty())
        params.insert(QStringLiteral("wlid"), supplier);
    QSqlQuery q = dm->ADOConnection1->run(sql, params);
    std::vector<Figures> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), roundMoney(q.value(2).toDouble()),
                        roundMoney(q.value(3).toDouble()), roundMoney(q.value(4).toDouble())});
    return rows;
}

Figures supplierFigures(const QString& from, const QString& to, const QString& supplier)
{
    if (supplier.isEmpty())
        return {};
    const std::vector<Figures> rows = payableFigures(from, to, supplier, false);
    return rows.empty() ? Figures{} : rows.front();
}

} // namespace

double PayableOpening(const QString& date, const QString& supplier)
{
    return supplierFigures(date, date, supplier).opening;
}

void PayableMovement(const QString& from, const QString& to, const QString& supplier, double& decreases,
                     double& increases)
{
    const Figures f = supplierFigures(from, to, supplier);
    decreases = f.decreases;
    increases = f.increases;
}

QString PayableDetailColumns()
{
    return QStringLiteral("select rq, dh, djlx, djlx as jslb, je as yfzj, je as yfjs, je as yfye from ywhz where 1 = 2");
}

QString PayableSummaryColumns()
{
    return QStringLiteral("select wlid, wldw, je as qcye, je as yfzj, je as yfjs, je as yfye from ywhz where 1 = 2");
}

bool BuildPayableDetail(Query* result, const QString& from, const QString& to, const QString& supplier)
{
    constexpr int kEventCount = int(std::size(kEvents));
    // The amount columns the events read, each once, and where each event finds its amount.
    QStringList columns;
    int columnOf[kEventCount];
    for (int i = 0; i < kEventCount; ++i) {
        const QString c = QLatin1String(kEvents[i].column);
        if (!columns.contains(c))
            columns << c;
        columnOf[i] = int(columns.indexOf(c));
    }
    const int jeColumn = int(columns.indexOf(QStringLiteral("je")));

    struct Row {
        QVariant rq;
        QString dh;
        int event;
        double yfzj;
        double yfjs;
    };
    // One pass over the supplier's documents: the opening payables and everything before the
    // from-date make the opening, as in the summary; the documents within the dates make the rows.
    QSqlQuery docs = dm->ADOConnection1->run(
        QStringLiteral("select rq, dh, djlx, %1 from ywhz where wlid = :wlid and djlx in ('03', %2)"
                       " and (rq <= :to or djlx = '03') order by rq, id")
            .arg(columns.join(QStringLiteral(", ")), kMovementKinds),
        {{"wlid", supplier}, {"to", to}});
    std::vector<double> amounts(columns.size());
    double opening = 0;
    std::vector<Row> rows;
    while (docs.next()) {
        const QString kind = docs.value(2).toString();
        for (int c = 0; c < int(amounts.size()); ++c)
            amounts[c] = roundMoney(docs.value(3 + c).toDouble());
        if (kind == QLatin1String("03")) {
            opening += amounts[jeColumn];
            continue;
        }
        const QVariant rq = docs.value(0);
        const bool before = rq.toString() < from;
        for (int i = 0; i < kEventCount; ++i) {
            const PayableEvent& e = kEvents[i];
            if (kind != QLatin1String(e.kind))
                continue;
            const double amount = amounts[columnOf[i]];
            const double yfzj = e.side == Side::Increase ? e.sign * amount : 0;
            const double yfjs = e.side == Side::Decrease ? e.sign * amount : 0;
            if (before)
                opening += yfzj - yfjs;
            else if (amount != 0 || e.always)
                rows.push_back({rq, docs.value(1).toString(), i, yfzj, yfjs});
        }
    }

    const int fields[] = {result->fieldIndex(QStringLiteral("rq")),   result->fieldIndex(QStringLiteral("dh")),
                          result->fieldIndex(QStringLiteral("djlx")), result->fieldIndex(QStringLiteral("jslb")),
                          result->fieldIndex(QStringLiteral("yfzj")), result->fieldIndex(QStringLiteral("yfjs")),
                          result->fieldIndex(QStringLiteral("yfye"))};
    const auto append = [&](const QVariant& rq, const QString& dh, const QString& djlx, const QString& jslb,
                            double yfzj, double yfjs, double yfye) {
        result->append();
        const int r = result->row();
        const QVariant values[] = {rq, dh, djlx, jslb, yfzj, yfjs, yfye};
        for (int f = 0; f < 7; ++f)
            result->setValueAt(r, fields[f], values[f]);
        result->post();
    };
    QString kindNames[kEventCount], settlements[kEventCount];
    for (int i = 0; i < kEventCount; ++i) {
        kindNames[i] = QString::fromUtf8(kEvents[i].kindName);
        settlements[i] = QString::fromUtf8(kEvents[i].settlement);
    }
    double balance = roundMoney(opening);
    append(QVariant(), QString(), QString(), QStringLiteral("上期结余"), 0, 0, balance);
    double increases = 0;
    double decreases = 0;
    for (const Row& r : rows) {
        balance = roundMoney(balance + r.yfzj - r.yfjs);
        increases += r.yfzj;
        decreases += r.yfjs;
        append(r.rq, r.dh, kindNames[r.event], settlements[r.event], r.yfzj, r.yfjs, balance);
    }
    append(QVariant(), QString(), QString(), QStringLiteral("合计"), roundMoney(increases), roundMoney(decreases),
           balance);
    result->first();
    return true;
}

bool BuildPayableSummary(Query* result, const QString& from, const QString& to, const QString& supplier)
{
    double opening = 0, increases = 0, decreases = 0, closing = 0;
    for (const Figures& f : payableFigures(from, to, supplier, true)) {
        if (f.opening == 0 && f.increases == 0 && f.decreases == 0)
            continue;
        const double balance = roundMoney(f.opening + f.increases - f.decreases);
        result->append();
        result->setValue(QStringLiteral("wlid"), f.wlid);
        result->setValue(QStringLiteral("wldw"), f.wldw);
        result->setValue(QStringLiteral("qcye"), f.opening);
        result->setValue(QStringLiteral("yfzj"), f.increases);
        result->setValue(QStringLiteral("yfjs"), f.decreases);
        result->setValue(QStringLiteral("yfye"), balance);
        result->post();
        opening += f.opening;
        increases += f.increases;
        decreases += f.decreases;
        closing += balance;
    }
    result->append();
    result->setValue(QStringLiteral("wldw"), QStringLiteral("合计"));
    result->setValue(QStringLiteral("qcye"), roundMoney(opening));
    result->setValue(QStringLiteral("yfzj"), roundMoney(increases));
    result->setValue(QStringLiteral("yfjs"), roundMoney(decreases));
    result->setValue(QStringLiteral("yfye"), roundMoney(closing));
    result->post();
    result->first();
    return true;
}

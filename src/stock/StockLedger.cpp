/*
 * Computes a stock ledger by replaying the stored movements of one goods item and writing the rows
 * into a result dataset. readItem loads and orders the movements, a Walk turns them into receipts,
 * issues and running balances, and buildLedger formats these as rows with monthly subtotals. The
 * book and quantity ledgers share this one path; a flag chooses the valuation and the columns
 * written. The caller's dataset must already be open with the columns of the matching template,
 * since fields are looked up by name before the first row is appended.
 */
#include "StockLedger.h"

#include "Arithmetic.h"
#include "Database.h"
#include "Query.h"
#include "StockWalk.h"
#include "Tdm.h"

#include <QSqlQuery>
#include <algorithm>
#include <numeric>
#include <vector>

using namespace costing;
using namespace stockwalk;

namespace {

// The header kinds of the stock documents: opening stock, receipts, returns, issues, transfers.
const QString kStockKinds = QStringLiteral("'01','06','07','10','11','13','14','15','16','18','19','23','24','25'");

// The movements of one goods item with the texts its ledger rows show, in date and line order.
struct ItemMovements {
    Movements rows;
    std::vector<QString> rq, dh, name;
    WarehouseKeys warehouses;
};

// Lines are joined to headers by number and kind together, so equal numbers in two kinds stay
// apart. The vectors returned run parallel: index i in rows, rq, dh and name means the same
// movement, and buildLedger relies on this when it looks up texts by Entry::index.
ItemMovements readItem(const QString& itemCode)
{
    struct Raw {
        Movement m;
        QString rq, dh, name;
    };
    std::vector<Raw> raw;
    ItemMovements out;
    QSqlQuery q = dm->ADOConnection1->run(
        QStringLiteral("select a.rq, a.dh, a.id, b.id, a.djlx, b.djlx, a.ckid, a.ckid1, b.djlxmc, b.sl, b.dj, b.je"
                       " from ywmx b join ywhz a on a.dh = b.dh and a.djlx = b.djlx where b.bh = :bh and a.djlx in (%1)"
                       " order by a.rq, b.id")
            .arg(kStockKinds),
        {{QStringLiteral("bh"), itemCode.trimmed()}});
    const auto warehouse = [&](const QVariant& v) {
        // A NULL warehouse gets its own key and is not treated as a warehouse with an empty code.
        return v.isNull() ? WarehouseKeys::kNull : out.warehouses.keyOf(v.toString());
    };
    while (q.next()) {
        Raw r;
        r.rq = q.value(0).toString().trimmed();
        r.dh = q.value(1).toString().trimmed();
        r.m.date = dateKey(r.rq);
        r.m.headerId = q.value(2).toLongLong();
        r.m.lineId = q.value(3).toLongLong();
        r.m.headerKind = kindNumber(q.value(4).toString());
        r.m.lineKind = kindNumber(q.value(5).toString());
        r.m.warehouse = warehouse(q.value(6));
        r.m.warehouse1 = warehouse(q.value(7));
        r.name = q.value(8).toString().trimmed();
        r.m.qty = q.value(9).toInt();
        r.m.price = q.value(10).toDouble();
        r.m.amount = q.value(11).toDouble();
        raw.push_back(std::move(r));
    }
    // The query orders by the stored date value; this sort uses the numeric date key, so the order
    // agrees with the date comparisons made later. Lines of one day follow their line id.
    std::stable_sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) {
        return x.m.date != y.m.date ? x.m.date < y.m.date : x.m.lineId < y.m.lineId;
    });
    for (Raw& r : raw) {
        out.rows.push_back(r.m);
        out.rq.push_back(std::move(r.rq));
        out.dh.push_back(std::move(r.dh));
        out.name.push_back(std::move(r.name));
    }
    return out;
}

struct Counts {
    int receiptQty = 0;
    double receiptAmount = 0;
    int issueQty = 0;
    double issueAmount = 0;
    bool any() const { return receiptQty != 0 || issueQty != 0 || receiptAmount != 0 || issueAmount != 0; }
    void add(const Counts& c)
    {
        receiptQty += c.receiptQty;
        // Amounts are rounded after each addition, so that binary fractions do not build up over a
        // long period.
        receiptAmount = roundMoney(receiptAmount + c.receiptAmount);
        issueQty += c.issueQty;
        issueAmount = roundMoney(issueAmount + c.issueAmount);
    }
};

bool buildLedger(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                 const QString& warehouseId, bool book)
{
    const ItemMovements item = readItem(itemCode);
    const int decimals = currentPriceDecimals();
    Walk walk(item.rows, warehouseFor(item.warehouses, warehouseId), book ? valuationOfSettings() : Valuation::None,
              decimals);
    const int from = dateKey(dateFrom);
    const int to = dateKey(dateTo);
    // This test comes before the first append, so a result of false leaves the dataset without new
    // rows.
    if (!walk.movedBy(to))
        return false;
    walk.skipBefore(from);

    const char* names[] = {"rq", "djlx", "dh", "srsl", "srdj", "srje", "fcsl", "fcdj", "fcje", "jcsl", "jcdj", "jcje"};
    enum { RQ, DJLX, DH, SRSL, SRDJ, SRJE, FCSL, FCDJ, FCJE, JCSL, JCDJ, JCJE, N };
    // A column position of -1 marks a price or amount that the quantity ledger does not have. The
    // set helper skips those, which lets the code below write both ledgers without further cases.
    int column[N];
    for (int c = 0; c < N; ++c)
        column[c] = book || (c != SRDJ && c != SRJE && c != FCDJ && c != FCJE && c != JCDJ && c != JCJE)
                        ? result->fieldIndex(QLatin1String(names[c]))
                        : -1;
    int row = -1;
    const auto set = [&](int c, const QVariant& v) {
        if (column[c] >= 0)
            result->setValueAt(row, column[c], v);
    };
    // Starting a row posts the one before it. The last row therefore has no successor to post it
    // and needs the explicit post at the end.
    const auto begin = [&](const QString& label) {
        if (row >= 0)
            result->post();
        result->append();
        row = result->row();
        set(DJLX, label);
    };
    const auto balance = [&](double qty, double amount) {
        set(JCSL, int(qty));
        set(JCJE, amount);
        set(JCDJ, averageOf(qty, amount, decimals));
    };

    begin(QStringLiteral("上期结余"));
    set(RQ, QString());
    set(DH, QString());
    balance(walk.qty(), walk.amount());

    double lastQty = walk.qty(), lastAmount = walk.amount(), lastCost = walk.cost();
    Counts month, total;
    int currentMonth = -1;
    // Closes a month: writes its sums, adds them to the running total, writes that and clears the
    // month. If all four sums are zero it writes nothing, which also covers the call made before
    // the first movement. The receipt price is an average, so 280.00 for 10 and 320.00 for 10 give
    // 600.00 / 20 = 30.00, while the issue price is the cost after the latest movement.
    const auto subtotals = [&] {
        if (!month.any())
            return;
        const auto write = [&](const char* label, const Counts& c) {
            begin(QString::fromUtf8(label));
            set(SRSL, c.receiptQty);
            set(SRDJ, c.receiptQty == 0 ? 0.0 : roundPrice(c.receiptAmount / c.receiptQty, decimals));
            set(SRJE, c.receiptAmount);
            set(FCSL, c.issueQty);
            set(FCDJ, c.issueQty == 0 ? 0.0 : lastCost);
            set(FCJE, c.issueAmount);
            balance(lastQty, lastAmount);
        };
        write("当前合计", month);
        total.add(month);
        write("当前累计", total);
        month = Counts();
    };
    walk.walkThrough(to, [&](const Entry& e) {
        // Dividing by 100 drops the day: 20240315 becomes 202403. The year stays in the value, so
        // March of two years counts as two months.
        const int m = e.movement->date / 100;
        if (m != currentMonth) {
            subtotals();
            currentMonth = m;
        }
        begin(item.name[size_t(e.index)]);
        set(RQ, item.rq[size_t(e.index)]);
        set(DH, item.dh[size_t(e.index)]);
        if (!e.receipt && !e.issue)
            return;  // opening stock: date, label and number only
        set(SRSL, e.srsl);
        set(SRDJ, e.srdj);
        set(SRJE, e.srje);
        set(FCSL, e.fcsl);
        set(FCDJ, e.fcdj);
        set(FCJE, e.fcje);
        balance(e.jcsl, e.jcje);
        month.add({e.srsl, e.srje, e.fcsl, e.fcje});
        lastQty = e.jcsl;
        lastAmount = e.jcje;
        lastCost = e.cost;
    });
    // No later movement closes the last month, so it is done here.
    subtotals();
    result->post();
    result->first();
    return true;
}

} // namespace

// Each column borrows the type of an existing one: rq comes from dh and so can hold the empty text
// of the balance row, quantities come from sl, and prices and amounts from je.
QString StockBookLedgerColumns()
{
    return QStringLiteral("select dh as rq, djlx, dh, djlx as zy, sl as srsl, je as srdj, je as srje, sl as fcsl,"
                          " je as fcdj, je as fcje, sl as jcsl, je as jcdj, je as jcje from ywmx where 1 = 2");
}

QString StockQtyLedgerColumns()
{
    return QStringLiteral("select dh as rq, djlx, dh, djlx as zy, sl as srsl, sl as fcsl, sl as jcsl"
                          " from ywmx where 1 = 2");
}

bool BuildStockBookLedger(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                          const QString& warehouseId)
{
    return buildLedger(result, dateFrom, dateTo, itemCode, warehouseId, true);
}

bool BuildStockQtyLedger(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                         const QString& warehouseId)
{
    return buildLedger(result, dateFrom, dateTo, itemCode, warehouseId, false);
}

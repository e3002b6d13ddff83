/*
 * Produces stock summaries in two ways. The book and quantity summaries are computed in memory:
 * the goods are selected, their movements loaded into one CostBook, each item walked by a Walk,
 * and the figures appended as rows in code order with a total row last. Their column functions
 * supply empty selects whose aliases buildSummary looks up by name, so the aliases and its name
 * table must change together. The transfer summary is left to a single grouped SQL statement.
 */
#include "StockSummary.h"

#include "Arithmetic.h"
#include "Costing.h"
#include "Database.h"
#include "FilterSql.h"
#include "Query.h"
#include "QuietFill.h"
#include "RowScan.h"
#include "StockWalk.h"
#include "Tdm.h"

#include <vector>

using namespace costing;
using namespace stockwalk;

namespace {

// One goods item with the texts its row shows; the unit is held again inside packs because
// goodsPackText gets only the packs and a quantity.
struct Goods {
    QString bh, mc, gg, lxbm, lxmc, dw;
    GoodsPacks packs;
};

// The goods of the filters, in code order.
std::vector<Goods> selectGoods(const QString& itemCode, const QString& categoryCode)
{
    // The columns are read by position below, 0 for bh to 9 for sdw, so a change in this list
    // means renumbering the reads. The condition 1 = 1 lets each filter be appended with " and".
    QString sql = QStringLiteral("select bh, spmc, gg, lxbm, lxmc, dw, bbz, sbz, bdw, sdw from spda where 1 = 1");
    QVariantMap params;
    if (!itemCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" and bh = :bh");
        params.insert(QStringLiteral("bh"), itemCode.trimmed());
    }
    if (!categoryCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" and lxbm = :lxbm");
        params.insert(QStringLiteral("lxbm"), categoryCode.trimmed());
    }
    // This order is also the row order of the summary, as the later loops keep to the vector's
    // sequence.
    sql += QStringLiteral(" order by bh");
    std::vector<Goods> goods;
    RowScan q(dm->ADOConnection1, sql, params);
    const auto text = [&q](int column) { return QString::fromUtf8(q.utf8(column)); };
    while (q.next()) {
        Goods g;
        // The trimmed code is the key by which the movements are looked up.
        g.bh = text(0).trimmed();
        g.mc = text(1);
        g.gg = text(2);
        g.lxbm = text(3);
        g.lxmc = text(4);
        g.dw = text(5);
        g.packs.bbz = int(q.integer(6));
        g.packs.sbz = int(q.integer(7));
        g.packs.bdw = text(8);
        g.packs.sdw = text(9);
        g.packs.dw = g.dw;
        goods.push_back(std::move(g));
    }
    return goods;
}

// With book set, the walk is valued by the cost method of the settings and the amount columns are
// filled; otherwise it runs without a unit cost and only quantities are written. The result must
// already have the fields of the matching column function.
bool buildSummary(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                  const QString& categoryCode, const QString& warehouseId, bool book)
{
    const std::vector<Goods> goods = selectGoods(itemCode, categoryCode);
    CostBook movements;
    // Without filters the whole book is loaded in one go, with no list of codes. If filters match
    // no goods, both loops over the goods do nothing and only the total row is appended.
    if (itemCode.trimmed().isEmpty() && categoryCode.trimmed().isEmpty()) {
        movements.load();
    } else {
        QStringList codes;
        for (const Goods& g : goods)
            codes << g.bh;
        movements.load(codes);
    }
    const Warehouse w = warehouseFor(movements.warehouses(), warehouseId);
    const Valuation valuation = book ? valuationOfSettings() : Valuation::None;
    const int decimals = currentPriceDecimals();
    const int from = dateKey(dateFrom);
    const int to = dateKey(dateTo);

    const char* names[] = {"bh", "mc", "gg", "lxbm", "lxmc", "js", "dw", "qcsl", "qcje", "bqsrsl", "bqsrje",
                           "bqfcsl", "bqfcje", "qmjcsl", "qmjcje"};
    // Runs parallel to names: the enum value is the index into that table, and N is the number of
    // columns. A new column has to go into both at the same place.
    enum { BH, MC, GG, LXBM, LXMC, JS, DW, QCSL, QCJE, SRSL, SRJE, FCSL, FCJE, JCSL, JCJE, N };
    int column[N];
    // The four amount fields do not exist in the quantity result, so they get -1 and set() passes
    // over them. That lets one row-filling block serve both summaries.
    for (int c = 0; c < N; ++c)
        column[c] = book || (c != QCJE && c != SRJE && c != FCJE && c != JCJE) ? result->fieldIndex(QLatin1String(names[c]))
                                                                               : -1;
    QVector<QVariant> row;
    const auto set = [&](int c, const QVariant& v) {
        if (column[c] >= 0)
            row[column[c]] = v;
    };

    // Each goods item's walk stands alone: the goods are walked on a few threads at once, and their
    // rows made and added up in code order here.
    struct Figures {
        bool moved = false;
        int openingQty = 0, receipts = 0, issues = 0;
        double openingAmount = 0, receiptAmount = 0, issueAmount = 0;
    };
    // Sized before the threads start, so each run writes only the elements of its own index range
    // and the vector never reallocates under them.
    std::vector<Figures> walked(goods.size());
    InParallelRuns(goods.size(), 2000, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            Walk walk(movements.movements(goods[i].bh), w, valuation, decimals);
            // Tested against the to-date, not the period: an item that received 10 before the
            // period and nothing since still gets a row, with opening 10, receipts 0, issues 0 and
            // closing 10.
            if (!walk.movedBy(to))
                continue;
            Figures& f = walked[i];
            f.moved = true;
            // The order matters, as the walk only moves forward: go up to the period, read the
            // opening, then walk the period itself. Reading qty() after walkThrough() would give
            // the closing.
            walk.skipBefore(from);
            f.openingQty = int(walk.qty());
            f.openingAmount = walk.amount();
            // Returns arrive as negative issues, so issues are net: 5 sold and 2 returned add up
            // to 3. Opening-stock entries carry zeros on both sides and add nothing here.
            walk.walkThrough(to, [&f](const Entry& e) {
                f.receipts += e.srsl;
                f.receiptAmount += e.srje;
                f.issues += e.fcsl;
                f.issueAmount += e.fcje;
            });
            // Adding many doubles leaves tiny binary remainders, so the sums are rounded before
            // they enter the closing and the totals.
            f.receiptAmount = roundMoney(f.receiptAmount);
            f.issueAmount = roundMoney(f.issueAmount);
        }
    });

    // Every row filled, the views of the result hear of them once.
    const QuietFill quiet(result);
    int totalQty[3] = {0, 0, 0};  // opening, receipts, issues
    double totalAmount[3] = {0, 0, 0};
    for (size_t i = 0; i < goods.size(); ++i) {
        const Goods& g = goods[i];
        const Figures& f = walked[i];
        if (!f.moved)
            continue;
        // Matches the walk's last balance, since a step changes the quantity by exactly what its
        // entry reports: 10 + 5 - 3 = 12.
        const int closing = f.openingQty + f.receipts - f.issues;
        // A new row each time, because appendRow is given the old one by move; fields not set stay
        // null.
        row = QVector<QVariant>(result->fieldCount());
        set(BH, g.bh);
        set(MC, g.mc);
        set(GG, g.gg);
        set(LXBM, g.lxbm);
        set(LXMC, g.lxmc);
        set(JS, goodsPackText(g.packs, closing));
        set(DW, g.dw);
        set(QCSL, f.openingQty);
        set(QCJE, f.openingAmount);
        set(SRSL, f.receipts);
        set(SRJE, f.receiptAmount);
        set(FCSL, f.issues);
        set(FCJE, f.issueAmount);
        set(JCSL, closing);
        set(JCJE, roundMoney(f.openingAmount + f.receiptAmount - f.issueAmount));
        result->appendRow(std::move(row));
        totalQty[0] += f.openingQty;
        totalQty[1] += f.receipts;
        totalQty[2] += f.issues;
        totalAmount[0] += f.openingAmount;
        totalAmount[1] += f.receiptAmount;
        totalAmount[2] += f.issueAmount;
    }
    // The total row puts its label in the category name column and leaves the goods fields null.
    row = QVector<QVariant>(result->fieldCount());
    set(LXMC, QStringLiteral("合计"));
    if (book) {
        set(QCJE, roundMoney(totalAmount[0]));
        set(SRJE, roundMoney(totalAmount[1]));
        set(FCJE, roundMoney(totalAmount[2]));
        set(JCJE, roundMoney(totalAmount[0] + totalAmount[1] - totalAmount[2]));
    } else {
        set(QCSL, totalQty[0]);
        set(SRSL, totalQty[1]);
        set(FCSL, totalQty[2]);
        set(JCSL, totalQty[0] + totalQty[1] - totalQty[2]);
    }
    result->appendRow(std::move(row));
    result->first();
    return true;
}

} // namespace

// The condition 1 = 2 returns no rows, only fields; sl and je are selected repeatedly so that each
// figure takes the type of a quantity or an amount column.
QString StockBookSummaryColumns()
{
    return QStringLiteral("select bh, mc, gg, lxbm, lxmc, js, dw, sl as qcsl, je as qcje, sl as bqsrsl, je as bqsrje,"
                          " sl as bqfcsl, je as bqfcje, sl as qmjcsl, je as qmjcje from ywmx where 1 = 2");
}

QString StockQtySummaryColumns()
{
    return QStringLiteral("select bh, mc, gg, lxbm, lxmc, js, dw, sl as qcsl, sl as bqsrsl, sl as bqfcsl,"
                          " sl as qmjcsl from ywmx where 1 = 2");
}

bool BuildStockBookSummary(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                           const QString& categoryCode, const QString& warehouseId)
{
    return buildSummary(result, dateFrom, dateTo, itemCode, categoryCode, warehouseId, true);
}

bool BuildStockQtySummary(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                          const QString& categoryCode, const QString& warehouseId)
{
    return buildSummary(result, dateFrom, dateTo, itemCode, categoryCode, warehouseId, false);
}

bool BuildTransferSummarySql(Query* query, const QString& dateFrom, const QString& dateTo, const QString& department,
                             const QString& handler, const QString& fromWarehouse, const QString& toWarehouse,
                             const QString& category, const QString& itemCode, const QString& itemName,
                             const QString& maker)
{
    // The kind is tested on the lines as well as on the headers, so lines of another kind under
    // the same document number are not summed. Both end dates are included.
    FilterSql sql(QStringLiteral("select a.ck, a.ck1, b.bh, b.mc, b.txm, b.gg, b.lxbm, b.lxmc, b.dw, sum(b.sl) as sl,"
                                 " sum(b.je) as je from ywhz a join ywmx b on b.dh = a.dh and b.djlx = '16'"
                                 " where a.djlx = '16' and a.rq >= :from and a.rq <= :to"),
                  {{QStringLiteral("from"), dateFrom}, {QStringLiteral("to"), dateTo}});
    sql.contains(QStringLiteral("a.bm"), department);
    sql.contains(QStringLiteral("a.jbr"), handler);
    sql.contains(QStringLiteral("a.ck"), fromWarehouse);
    sql.contains(QStringLiteral("a.ck1"), toWarehouse);
    if (category.trimmed() != QStringLiteral("商品分类"))
        sql.contains(QStringLiteral("b.lxmc"), category);
    sql.contains(QStringLiteral("b.bh"), itemCode);
    sql.contains(QStringLiteral("b.mc"), itemName);
    sql.contains(QStringLiteral("a.zdr"), maker);
    // Has to follow the filters, which extend the where clause. Name, barcode and specification
    // are grouped as the lines store them, so one code with two names gives two rows.
    sql.add(QStringLiteral(" group by b.bh, b.mc, b.txm, b.gg, b.lxbm, b.lxmc, b.dw, a.ck, a.ck1"
                           " order by b.bh, a.ck, a.ck1"));
    query->close();
    query->open(sql.sql(), sql.params());
    return true;
}

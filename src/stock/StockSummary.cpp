#include "StockSummary.h"

#include "Arithmetic.h"
#include "Costing.h"
#include "Database.h"
#include "FilterSql.h"
#include "Query.h"
#include "QuietFill.h"
#include "StockWalk.h"
#include "Tdm.h"

#include <QSqlQuery>
#include <vector>

using namespace costing;
using namespace stockwalk;

namespace {

struct Goods {
    QString bh, mc, gg, lxbm, lxmc, dw;
    GoodsPacks packs;
};

// The goods of the filters, in code order.
std::vector<Goods> selectGoods(const QString& itemCode, const QString& categoryCode)
{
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
    sql += QStringLiteral(" order by bh");
    std::vector<Goods> goods;
    QSqlQuery q = dm->ADOConnection1->run(sql, params);
    while (q.next()) {
        Goods g;
        g.bh = q.value(0).toString().trimmed();
        g.mc = q.value(1).toString();
        g.gg = q.value(2).toString();
        g.lxbm = q.value(3).toString();
        g.lxmc = q.value(4).toString();
        g.dw = q.value(5).toString();
        g.packs.bbz = q.value(6).toInt();
        g.packs.sbz = q.value(7).toInt();
        g.packs.bdw = q.value(8).toString();
        g.packs.sdw = q.value(9).toString();
        g.packs.dw = g.dw;
        goods.push_back(std::move(g));
    }
    return goods;
}

bool buildSummary(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                  const QString& categoryCode, const QString& warehouseId, bool book)
{
    const std::vector<Goods> goods = selectGoods(itemCode, categoryCode);
    CostBook movements;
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
    enum { BH, MC, GG, LXBM, LXMC, JS, DW, QCSL, QCJE, SRSL, SRJE, FCSL, FCJE, JCSL, JCJE, N };
    int column[N];
    for (int c = 0; c < N; ++c)
        column[c] = book || (c != QCJE && c != SRJE && c != FCJE && c != JCJE) ? result->fieldIndex(QLatin1String(names[c]))
                                                                               : -1;
    const auto set = [&](int row, int c, const QVariant& v) {
        if (column[c] >= 0)
            result->setValueAt(row, column[c], v);
    };

    // Every row filled, the views of the result hear of them once.
    const QuietFill quiet(result);
    int totalQty[3] = {0, 0, 0};  // opening, receipts, issues
    double totalAmount[3] = {0, 0, 0};
    for (const Goods& g : goods) {
        Walk walk(movements.movements(g.bh), w, valuation, decimals);
        if (!walk.movedBy(to))
            continue;
        walk.skipBefore(from);
        const int openingQty = int(walk.qty());
        const double openingAmount = walk.amount();
        int receipts = 0, issues = 0;
        double receiptAmount = 0, issueAmount = 0;
        walk.walkThrough(to, [&](const Entry& e) {
            receipts += e.srsl;
            receiptAmount += e.srje;
            issues += e.fcsl;
            issueAmount += e.fcje;
        });
        receiptAmount = roundMoney(receiptAmount);
        issueAmount = roundMoney(issueAmount);
        const int closing = openingQty + receipts - issues;
        result->append();
        const int row = result->row();
        set(row, BH, g.bh);
        set(row, MC, g.mc);
        set(row, GG, g.gg);
        set(row, LXBM, g.lxbm);
        set(row, LXMC, g.lxmc);
        set(row, JS, goodsPackText(g.packs, closing));
        set(row, DW, g.dw);
        set(row, QCSL, openingQty);
        set(row, QCJE, openingAmount);
        set(row, SRSL, receipts);
        set(row, SRJE, receiptAmount);
        set(row, FCSL, issues);
        set(row, FCJE, issueAmount);
        set(row, JCSL, closing);
        set(row, JCJE, roundMoney(openingAmount + receiptAmount - issueAmount));
        result->post();
        totalQty[0] += openingQty;
        totalQty[1] += receipts;
        totalQty[2] += issues;
        totalAmount[0] += openingAmount;
        totalAmount[1] += receiptAmount;
        totalAmount[2] += issueAmount;
    }
    result->append();
    const int row = result->row();
    set(row, LXMC, QStringLiteral("合计"));
    if (book) {
        set(row, QCJE, roundMoney(totalAmount[0]));
        set(row, SRJE, roundMoney(totalAmount[1]));
        set(row, FCJE, roundMoney(totalAmount[2]));
        set(row, JCJE, roundMoney(totalAmount[0] + totalAmount[1] - totalAmount[2]));
    } else {
        set(row, QCSL, totalQty[0]);
        set(row, SRSL, totalQty[1]);
        set(row, FCSL, totalQty[2]);
        set(row, JCSL, totalQty[0] + totalQty[1] - totalQty[2]);
    }
    result->post();
    result->first();
    return true;
}

} // namespace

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
    sql.add(QStringLiteral(" group by b.bh, b.mc, b.txm, b.gg, b.lxbm, b.lxmc, b.dw, a.ck, a.ck1"
                           " order by b.bh, a.ck, a.ck1"));
    query->close();
    query->open(sql.sql(), sql.params());
    return true;
}

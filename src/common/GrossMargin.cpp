#include "GrossMargin.h"

#include "Arithmetic.h"
#include "Costing.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "Query.h"
#include "QuietFill.h"
#include "RowScan.h"
#include "Tdm.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <vector>

namespace GrossMargin {
namespace {

double rate(double margin, double amount)
{
    return margin != 0 && amount != 0 ? roundMoney(margin / amount * 100) : 0;
}

} // namespace

void build(const Kinds& kinds, Query* result, const QString& from, const QString& to, const Filters& filters)
{
    const QString sale = QLatin1String(kinds.sale);
    FilterSql sql(QStringLiteral(
                      "select a.id, a.rq, a.dh, a.wlid, a.wldw, a.bmid, a.bm, a.jbrid, a.jbr, a.ckid, a.ck, b.bh, b.mc,"
                      " b.gg, b.lxbm, b.lxmc, b.js, b.dw,"
                      " case when a.djlx = :sale then b.sl else -b.sl end as sl, b.dj,"
                      " case when a.djlx = :sale then b.je else -b.je end as je,"
                      " case when a.djlx = :sale then b.hsje else -b.hsje end as hsje, b.id"
                      " from ywhz a left join ywmx b on b.dh = a.dh and b.djlx = a.djlx"
                      " where a.djlx in (:sale, :ret) and a.rq >= :from and a.rq <= :to"),
                  {{"sale", sale}, {"ret", QLatin1String(kinds.ret)}, {"from", from}, {"to", to}});
    const auto equal = [&sql](const char* column, const QString& value) {
        if (!value.isEmpty())
            sql.add(QStringLiteral(" and %1 = :%2").arg(QLatin1String(column), QString(QLatin1String(column)).remove(0, 2)),
                    {{QString(QLatin1String(column)).remove(0, 2), value}});
    };
    equal("a.wlid", filters.partner);
    equal("a.bmid", filters.department);
    equal("a.jbrid", filters.handler);
    equal("a.ckid", filters.warehouse);
    equal("b.lxbm", filters.category);
    equal("b.bh", filters.goods);

    struct Line {
        qint64 id;      // header
        qint64 lineId;  // 0 for a header without lines
        QString date;   // rq as stored
        QString rq;     // its first ten characters
        QVariant values[16];  // dh … dw as read, in the order of kCopied
        double sl, dj, je, hsje;
    };
    static const char* const kCopied[] = {"dh", "wlid", "wldw", "bmid", "bm", "zyid", "zy", "ckid", "ck",
                                          "bh", "mc", "gg", "lxbm", "lxmc", "js", "dw"};
    std::vector<Line> lines;
    QStringList codes;
    QSet<QString> seen;
    // Read by column index, the texts from their bytes: a year of lines is tens of thousands.
    RowScan q(dm->ADOConnection1, sql.sql(), sql.params());
    const auto text = [&q](int column) {
        return q.isNull(column) ? QVariant() : QVariant(QString::fromUtf8(q.utf8(column)));
    };
    while (q.next()) {
        Line l;
        l.id = q.integer(0);
        l.lineId = q.integer(22);
        // The lines of a header mostly come together: its texts are then read once.
        if (!lines.empty() && lines.back().id == l.id) {
            const Line& previous = lines.back();
            l.date = previous.date;
            l.rq = previous.rq;
            for (int c = 0; c < 9; ++c)
                l.values[c] = previous.values[c];
        } else {
            l.date = QString::fromUtf8(q.utf8(1));
            l.rq = l.date.left(10);
            for (int c = 0; c < 9; ++c)
                l.values[c] = text(2 + c);
        }
        for (int c = 9; c < 16; ++c)
            l.values[c] = text(2 + c);
        l.sl = q.real(18);
        l.dj = q.real(19);
        l.je = q.real(20);
        l.hsje = q.real(21);
        const QString code = l.values[9].toString().trimmed();
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
        lines.push_back(std::move(l));
    }
    // In date, header and line order, sorted here: the statement's own sort costs more.
    std::vector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&lines](int x, int y) {
        const Line& a = lines[size_t(x)];
        const Line& b = lines[size_t(y)];
        if (const int byDate = a.date.compare(b.date))
            return byDate < 0;
        return a.id != b.id ? a.id < b.id : a.lineId < b.lineId;
    });

    CostBook book;
    book.loadFor(codes);
    const bool monthly = G.CostMethod == CostMethodMonthly;
    const bool moving = G.CostMethod == CostMethodMoving;

    int fields[16];
    for (int c = 0; c < 16; ++c)
        fields[c] = result->fieldIndex(QLatin1String(kCopied[c]));
    const int rqField = result->fieldIndex(QStringLiteral("rq"));
    const int numberFields[] = {result->fieldIndex(QStringLiteral("sl")),   result->fieldIndex(QStringLiteral("dj")),
                                result->fieldIndex(QStringLiteral("je")),   result->fieldIndex(QStringLiteral("hsje")),
                                result->fieldIndex(QStringLiteral("xscb")), result->fieldIndex(QStringLiteral("xsml")),
                                result->fieldIndex(QStringLiteral("xsmll"))};
    const auto setNumbers = [&](int row, const QVariant (&values)[7]) {
        for (int f = 0; f < 7; ++f)
            if (numberFields[f] >= 0)
                result->setValueAt(row, numberFields[f], values[f]);
    };

    // Every row filled, the views of the result hear of them once.
    const QuietFill quiet(result);
    // The monthly average is one figure per goods for the whole report.
    QHash<QString, double> monthlyCosts;
    double je = 0, hsje = 0, xscb = 0, xsml = 0;
    for (int index : order) {
        const Line& l = lines[size_t(index)];
        const QString code = l.values[9].toString().trimmed();
        double cost = 0;
        if (!code.isEmpty()) {
            if (monthly) {
                auto known = monthlyCosts.constFind(code);
                if (known == monthlyCosts.constEnd())
                    known = monthlyCosts.insert(code, book.monthlyAverageCost(from, to, code, filters.warehouse));
                cost = *known;
            } else if (moving) {
                cost = book.movingAverageCost(from, l.rq, l.id, filters.warehouse, code);
            }
        }
        double lineCost = l.sl * cost;
        if (kinds.roundCost)
            lineCost = roundMoney(lineCost);
        const double margin = l.je - lineCost;
        result->append();
        const int r = result->row();
        if (rqField >= 0)
            result->setValueAt(r, rqField, l.rq);
        for (int c = 0; c < 16; ++c)
            if (fields[c] >= 0)
                result->setValueAt(r, fields[c], l.values[c]);
        setNumbers(r, {l.sl, l.dj, l.je, l.hsje, lineCost, margin, rate(margin, l.je)});
        result->post();
        je += l.je;
        hsje += l.hsje;
        xscb += lineCost;
        xsml += margin;
    }
    result->append();
    const int r = result->row();
    result->setValueAt(r, fields[0], QStringLiteral("合计"));
    setNumbers(r, {QVariant(), QVariant(), je, hsje, xscb, xsml, rate(xsml, je)});
    result->post();
    result->first();
}

} // namespace GrossMargin

QString SalesMarginColumns()
{
    return QStringLiteral(
        "select dh as rq, dh, djlx as wlid, bz as wldw, djlx as bmid, djlx as bm, djlx as zyid, djlx as zy,"
        " djlx as ckid, djlx as ck, bh, mc, gg, lxbm, lxmc, js, dw, sl, dj, je, je as hsje, je as xscb,"
        " je as xsml, je as xsmll from ywmx where 1 = 2");
}

QString RetailMarginColumns()
{
    return QStringLiteral("select dh as rq, dh, djlx as ckid, djlx as ck, bh, mc, gg, lxbm, lxmc, js, dw, sl, dj, je,"
                          " je as xscb, je as xsml, je as xsmll from ywmx where 1 = 2");
}

bool BuildSalesMargin(Query* result, const QString& from, const QString& to, const QString& partnerId,
                      const QString& departmentId, const QString& handlerId, const QString& warehouseId,
                      const QString& categoryCode, const QString& itemCode)
{
    GrossMargin::build({"10", "11", false}, result, from, to,
                       {partnerId, departmentId, handlerId, warehouseId, categoryCode, itemCode});
    return true;
}

bool BuildRetailMargin(Query* result, const QString& from, const QString& to, const QString& handlerId,
                       const QString& warehouseId, const QString& categoryCode, const QString& itemCode)
{
    GrossMargin::build({"13", "23", true}, result, from, to,
                       {QString(), QString(), handlerId, warehouseId, categoryCode, itemCode});
    return true;
}

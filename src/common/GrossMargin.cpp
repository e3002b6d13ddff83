#include "GrossMargin.h"

#include "Arithmetic.h"
#include "Costing.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "LargeAllocator.h"
#include "Query.h"
#include "QuietFill.h"
#include "RowScan.h"
#include "Tdm.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <string>
#include <unordered_map>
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

    // The texts of a header (dh … ck) and of a line's goods (bh … dw), each set kept once and
    // shared by the lines that show it; a line holds their numbers and its figures.
    struct HeaderTexts {
        QString date;  // rq as stored
        QString rq;    // its first ten characters
        QVariant values[9];
    };
    struct GoodsTexts {
        QVariant values[7];
        QString code;  // bh trimmed
    };
    struct Line {
        qint64 id;      // header
        qint64 lineId;  // 0 for a header without lines
        int header;     // in headers
        int goods;      // in goodsSets
        double sl, dj, je, hsje;
    };
    static const char* const kCopied[] = {"dh", "wlid", "wldw", "bmid", "bm", "zyid", "zy", "ckid", "ck",
                                          "bh", "mc", "gg", "lxbm", "lxmc", "js", "dw"};
    std::vector<HeaderTexts> headers;
    std::vector<GoodsTexts> goodsSets;
    std::vector<Line, LargeAllocator<Line>> lines;
    QStringList codes;
    QSet<QString> seen;
    // Read by column index, the texts from their bytes: a year of lines is tens of thousands.
    RowScan q(dm->ADOConnection1, sql.sql(), sql.params());
    const auto text = [&q](int column) {
        return q.isNull(column) ? QVariant() : QVariant(QString::fromUtf8(q.utf8(column)));
    };
    // The goods texts of a line are mostly those of the goods' line before: by the goods code's
    // bytes, the bytes of the set last read for it.
    struct LastGoods {
        std::string bytes[7];
        bool null[7];
        int set;
    };
    std::unordered_map<std::string, LastGoods> lastGoods;
    std::string key;
    while (q.next()) {
        Line l;
        l.id = q.integer(0);
        l.lineId = q.integer(22);
        // The lines of a header mostly come together.
        if (!lines.empty() && lines.back().id == l.id) {
            l.header = lines.back().header;
        } else {
            HeaderTexts h;
            h.date = QString::fromUtf8(q.utf8(1));
            h.rq = h.date.left(10);
            for (int c = 0; c < 9; ++c)
                h.values[c] = text(2 + c);
            l.header = int(headers.size());
            headers.push_back(std::move(h));
        }
        // A NULL code (a header without lines) is a key of its own.
        const QByteArrayView bh = q.utf8(11);
        key.assign(1, q.isNull(11) ? '\0' : '\1');
        key.append(bh.data(), size_t(bh.size()));
        auto [it, added] = lastGoods.try_emplace(key);
        LastGoods& last = it->second;
        bool same = !added;
        for (int c = 0; c < 7 && same; ++c) {
            const std::string& b = last.bytes[c];
            same = last.null[c] == q.isNull(11 + c) && q.utf8(11 + c) == QByteArrayView(b.data(), qsizetype(b.size()));
        }
        if (!same) {
            GoodsTexts g;
            for (int c = 0; c < 7; ++c) {
                const QByteArrayView bytes = q.utf8(11 + c);
                last.null[c] = q.isNull(11 + c);
                last.bytes[c].assign(bytes.data(), size_t(bytes.size()));
                g.values[c] = text(11 + c);
            }
            g.code = g.values[0].toString().trimmed();
            if (!g.code.isEmpty() && !seen.contains(g.code)) {
                seen.insert(g.code);
                codes << g.code;
            }
            last.set = int(goodsSets.size());
            goodsSets.push_back(std::move(g));
        }
        l.goods = last.set;
        l.sl = q.real(18);
        l.dj = q.real(19);
        l.je = q.real(20);
        l.hsje = q.real(21);
        lines.push_back(l);
    }
    // In date, header and line order, sorted here: the statement's own sort costs more.
    std::sort(lines.begin(), lines.end(), [&headers](const Line& a, const Line& b) {
        if (a.header != b.header) {
            if (const int byDate = headers[size_t(a.header)].date.compare(headers[size_t(b.header)].date))
                return byDate < 0;
        }
        return a.id != b.id ? a.id < b.id : a.lineId < b.lineId;
    });

    // The goods' movements are read once; the book answers what the costing routines answer.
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
    const auto setNumbers = [&](QVector<QVariant>& row, const QVariant (&values)[7]) {
        for (int f = 0; f < 7; ++f)
            if (numberFields[f] >= 0)
                row[numberFields[f]] = values[f];
    };

    // Every row filled, the views of the result hear of them once.
    const QuietFill quiet(result);
    // The monthly average is one figure per goods for the whole report.
    QHash<QString, double> monthlyCosts;
    double je = 0, hsje = 0, xscb = 0, xsml = 0;
    for (const Line& l : lines) {
        const HeaderTexts& h = headers[size_t(l.header)];
        const GoodsTexts& g = goodsSets[size_t(l.goods)];
        const QString& code = g.code;
        double cost = 0;
        if (!code.isEmpty()) {
            if (monthly) {
                auto known = monthlyCosts.constFind(code);
                if (known == monthlyCosts.constEnd())
                    known = monthlyCosts.insert(code, book.monthlyAverageCost(from, to, code, filters.warehouse));
                cost = *known;
            } else if (moving) {
                cost = book.movingAverageCost(from, h.rq, l.id, filters.warehouse, code);
            }
        }
        double lineCost = l.sl * cost;
        if (kinds.roundCost)
            lineCost = roundMoney(lineCost);
        const double margin = l.je - lineCost;
        QVector<QVariant> row(result->fieldCount());
        if (rqField >= 0)
            row[rqField] = h.rq;
        for (int c = 0; c < 9; ++c)
            if (fields[c] >= 0)
                row[fields[c]] = h.values[c];
        for (int c = 0; c < 7; ++c)
            if (fields[9 + c] >= 0)
                row[fields[9 + c]] = g.values[c];
        setNumbers(row, {l.sl, l.dj, l.je, l.hsje, lineCost, margin, rate(margin, l.je)});
        result->appendRow(std::move(row));
        je += l.je;
        hsje += l.hsje;
        xscb += lineCost;
        xsml += margin;
    }
    QVector<QVariant> total(result->fieldCount());
    total[fields[0]] = QStringLiteral("合计");
    setNumbers(total, {QVariant(), QVariant(), je, hsje, xscb, xsml, rate(xsml, je)});
    result->appendRow(std::move(total));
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

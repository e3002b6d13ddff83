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
#include "WaitBox.h"

#include <QSqlQuery>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <memory>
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
    const QVariantMap period{{"sale", sale}, {"ret", QLatin1String(kinds.ret)}, {"from", from}, {"to", to}};
    FilterSql sql(QStringLiteral(
                      "select a.id, a.rq, a.dh, a.wlid, a.wldw, a.bmid, a.bm, a.jbrid, a.jbr, a.ckid, a.ck, b.bh, b.mc,"
                      " b.gg, b.lxbm, b.lxmc, b.js, b.dw,"
                      " case when a.djlx = :sale then b.sl else -b.sl end as sl, b.dj,"
                      " case when a.djlx = :sale then b.je else -b.je end as je,"
                      " case when a.djlx = :sale then b.hsje else -b.hsje end as hsje, b.id"
                      " from ywhz a left join ywmx b on b.dh = a.dh and b.djlx = a.djlx"
                      " where a.djlx in (:sale, :ret) and a.rq >= :from and a.rq <= :to"),
                  period);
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
        qint64 id;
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
    // What one scan of a range of the headers found.
    struct Part {
        std::vector<HeaderTexts> headers;
        std::vector<GoodsTexts> goodsSets;
        std::vector<Line, LargeAllocator<Line>> lines;
        QStringList codes;  // in the order first seen
    };
    // Read by column index, the texts from their bytes: a year of lines is tens of thousands.
    const auto scan = [](RowScan& q, Part& part) {
        const auto text = [&q](int column) {
            return q.isNull(column) ? QVariant() : QVariant(QString::fromUtf8(q.utf8(column)));
        };
        // The goods texts of a line are mostly those of the goods' line before: by the goods
        // code's bytes, the bytes of the set last read for it.
        struct LastGoods {
            std::string bytes[7];
            bool null[7];
            int set;
        };
        std::unordered_map<std::string, LastGoods> lastGoods;
        QSet<QString> seen;
        std::string key;
        while (q.next()) {
            Line l;
            l.id = q.integer(0);
            l.lineId = q.integer(22);
            // The lines of a header mostly come together.
            if (!part.lines.empty() && part.lines.back().id == l.id) {
                l.header = part.lines.back().header;
            } else {
                HeaderTexts h;
                h.id = l.id;
                h.date = QString::fromUtf8(q.utf8(1));
                h.rq = h.date.left(10);
                for (int c = 0; c < 9; ++c)
                    h.values[c] = text(2 + c);
                l.header = int(part.headers.size());
                part.headers.push_back(std::move(h));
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
                same = last.null[c] == q.isNull(11 + c)
                       && q.utf8(11 + c) == QByteArrayView(b.data(), qsizetype(b.size()));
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
                    part.codes << g.code;
                }
                last.set = int(part.goodsSets.size());
                part.goodsSets.push_back(std::move(g));
            }
            l.goods = last.set;
            l.sl = q.real(18);
            l.dj = q.real(19);
            l.je = q.real(20);
            l.hsje = q.real(21);
            part.lines.push_back(l);
        }
    };

    // The goods' movements are read once; the book answers what the costing routines answer.
    // On a SQLite file outside a transaction the headers of a long period are read in ranges of
    // their ids at once, each over a read-only connection of its own; else in one statement. A long
    // period without a goods or category filter sells most goods: the book of every goods is then
    // read while the lines are.
    auto kept = std::make_unique<CostBook>();
    CostBook& book = *kept;
    bool bookRead = false;
    const bool costed = G.CostMethod == CostMethodMonthly || G.CostMethod == CostMethodMoving;
    std::vector<Part> parts(1);
    const QByteArray file = SqliteReader::sharedFile(dm->ADOConnection1);
    if (!file.isEmpty()) {
        QSqlQuery range = dm->ADOConnection1->run(
            QStringLiteral("select min(id), max(id), count(*) from ywhz"
                           " where djlx in (:sale, :ret) and rq >= :from and rq <= :to"),
            period);
        range.next();
        const qint64 low = range.value(0).toLongLong();
        const qint64 high = range.value(1).toLongLong();
        const int readers = ThreadsFor(range.value(2).toLongLong(), 5000);  // headers
        if (readers > 1) {
            parts.resize(size_t(readers));
            const QString ranged = sql.sql() + QStringLiteral(" and a.id between :idfrom and :idto");
            const qint64 span = (high - low) / readers + 1;
            bookRead = costed && filters.goods.isEmpty() && filters.category.isEmpty();
            // The book reads over the database's connection: here, beside the ranges.
            InParallelBeside(readers, [&](int i) {
                QVariantMap params = sql.params();
                params.insert(QStringLiteral("idfrom"), low + span * i);
                params.insert(QStringLiteral("idto"), i == readers - 1 ? high : low + span * (i + 1) - 1);
                SqliteReader reader(file);
                RowScan q(reader.connection(), ranged, params);
                scan(q, parts[size_t(i)]);
            }, [&] {
                if (bookRead)
                    book.load();
            });
        }
    }
    if (parts.size() == 1) {
        RowScan q(dm->ADOConnection1, sql.sql(), sql.params());
        scan(q, parts[0]);
    }
    // The parts joined: their headers and goods sets follow one another.
    std::vector<HeaderTexts> headers;
    std::vector<GoodsTexts> goodsSets;
    std::vector<Line, LargeAllocator<Line>> lines;
    QStringList codes;
    // Joined and sorted in memory: under the wait box off the windows' thread, which keeps the box
    // painted meanwhile.
    WaitBox::whileWaiting([&] {
        {
            size_t lineCount = 0;
            for (const Part& part : parts)
                lineCount += part.lines.size();
            lines.reserve(lineCount);
            // The goods sold, for a book of those goods only.
            QSet<QString> seen;
            for (Part& part : parts) {
                const int headerBase = int(headers.size());
                const int goodsBase = int(goodsSets.size());
                for (Line l : part.lines) {
                    l.header += headerBase;
                    l.goods += goodsBase;
                    lines.push_back(l);
                }
                std::move(part.headers.begin(), part.headers.end(), std::back_inserter(headers));
                std::move(part.goodsSets.begin(), part.goodsSets.end(), std::back_inserter(goodsSets));
                if (!bookRead)
                    for (const QString& code : std::as_const(part.codes))
                        if (!seen.contains(code)) {
                            seen.insert(code);
                            codes << code;
                        }
                part = Part();
            }
        }
        // In date, header and line order, sorted here: the statement's own sort costs more. The
        // headers are put in date and id order first (a header whose lines came apart is read more
        // than once, each time with the same place), so that the lines sort by two numbers.
        {
            std::vector<int> byDate(headers.size());
            for (size_t h = 0; h < headers.size(); ++h)
                byDate[h] = int(h);
            std::sort(byDate.begin(), byDate.end(), [&headers](int a, int b) {
                const HeaderTexts& x = headers[size_t(a)];
                const HeaderTexts& y = headers[size_t(b)];
                if (const int byDay = x.date.compare(y.date))
                    return byDay < 0;
                return x.id < y.id;
            });
            std::vector<int> place(headers.size());
            int next = -1;
            for (size_t i = 0; i < byDate.size(); ++i) {
                if (i == 0 || headers[size_t(byDate[i])].id != headers[size_t(byDate[i - 1])].id)
                    ++next;
                place[size_t(byDate[i])] = next;
            }
            std::sort(lines.begin(), lines.end(), [&place](const Line& a, const Line& b) {
                const int x = place[size_t(a.header)];
                const int y = place[size_t(b.header)];
                return x != y ? x < y : a.lineId < b.lineId;
            });
        }
    });

    if (!bookRead)
        book.loadFor(codes);
    const bool monthly = G.CostMethod == CostMethodMonthly;
    const bool moving = G.CostMethod == CostMethodMoving;

    // Where each field of a row comes from: the header's texts, the goods' texts, the date or a
    // figure. A row is built in field order, each value copied once into its place.
    enum Source : char { None, HeaderText, GoodsText, Date, Figure };
    struct Place {
        Source source = None;
        int index = 0;
    };
    std::vector<Place> places(size_t(result->fieldCount()));
    for (int c = 0; c < 16; ++c) {
        const int f = result->fieldIndex(QLatin1String(kCopied[c]));
        if (f >= 0)
            places[size_t(f)] = c < 9 ? Place{HeaderText, c} : Place{GoodsText, c - 9};
    }
    if (const int f = result->fieldIndex(QStringLiteral("rq")); f >= 0)
        places[size_t(f)] = {Date, 0};
    static const char* const kFigures[] = {"sl", "dj", "je", "hsje", "xscb", "xsml", "xsmll"};
    for (int c = 0; c < 7; ++c) {
        const int f = result->fieldIndex(QLatin1String(kFigures[c]));
        if (f >= 0)
            places[size_t(f)] = {Figure, c};
    }
    const int firstField = result->fieldIndex(QLatin1String(kCopied[0]));

    // The unit cost of every line, each goods set's place in the book found once. The monthly
    // average is one figure per goods for the whole report, worked out for every goods set on a
    // few threads at once. The moving average is looked up per line, each header's date key found
    // once; the book works out each goods item's period once for its lines.
    std::vector<double> lineCosts(lines.size());
    std::vector<int> goodsItems;
    if (monthly || moving) {
        goodsItems.reserve(goodsSets.size());
        for (const GoodsTexts& g : goodsSets)
            goodsItems.push_back(g.code.isEmpty() ? -1 : book.itemIndex(g.code));
    }
    if (monthly) {
        const std::vector<double> costs = book.monthlyAverageCosts(from, to, goodsItems, filters.warehouse);
        for (size_t i = 0; i < lines.size(); ++i)
            lineCosts[i] = costs[size_t(lines[i].goods)];
    } else if (moving) {
        std::vector<int> headerDates;
        headerDates.reserve(headers.size());
        for (const HeaderTexts& h : headers)
            headerDates.push_back(costing::dateKey(h.rq));
        std::vector<CostBook::LineToCost> toCost;
        toCost.reserve(lines.size());
        for (const Line& l : lines)
            toCost.push_back({goodsItems[size_t(l.goods)], headerDates[size_t(l.header)], l.id});
        lineCosts = book.movingAverageCosts(book.movingLines(from, filters.warehouse), toCost);
    }
    // The book is let go before the rows are made: the largest part of what the report holds at
    // once. In memory only: off the windows' thread under the box.
    WaitBox::whileWaiting([&] { kept.reset(); });

    // The line's cost of sales and the totals, in line order.
    double je = 0, hsje = 0, xscb = 0, xsml = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        double lineCost = l.sl * lineCosts[i];
        if (kinds.roundCost)
            lineCost = roundMoney(lineCost);
        lineCosts[i] = lineCost;
        je += l.je;
        hsje += l.hsje;
        xscb += lineCost;
        xsml += l.je - lineCost;
    }

    // The rows, each made and handed to the result in line order on this thread; every row filled,
    // the views of the result hear of them once. The texts of a row are shared with many other rows
    // (a header's with its lines, a goods item's with all its sales): made on several threads at
    // once, every copy of a shared text contends for its count of references, and the rows took
    // several times what one thread takes for them all.
    const QuietFill quiet(result);
    // The goods' texts as the result keeps them: each looked up once for its goods rather than on
    // every line that shows them.
    for (int c = 9; c < 16; ++c) {
        const int f = result->fieldIndex(QLatin1String(kCopied[c]));
        if (f < 0)
            continue;
        for (GoodsTexts& g : goodsSets) {
            QVariant& v = g.values[c - 9];
            if (v.typeId() == QMetaType::QString)
                v = result->keptText(f, v.toString());
        }
    }
    // A row points at the texts it shows: the result keeps each text once, and nothing is copied
    // on the way.
    const QVariant none;
    std::vector<const QVariant*> row(places.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const HeaderTexts& h = headers[size_t(l.header)];
        const GoodsTexts& g = goodsSets[size_t(l.goods)];
        const double margin = l.je - lineCosts[i];
        const QVariant figures[7] = {l.sl, l.dj, l.je, l.hsje, lineCosts[i], margin, rate(margin, l.je)};
        const QVariant date(h.rq);
        for (size_t f = 0; f < places.size(); ++f) {
            const Place& p = places[f];
            switch (p.source) {
            case None:
                row[f] = &none;
                break;
            case HeaderText:
                row[f] = &h.values[p.index];
                break;
            case GoodsText:
                row[f] = &g.values[p.index];
                break;
            case Date:
                row[f] = &date;
                break;
            case Figure:
                row[f] = &figures[p.index];
                break;
            }
        }
        result->appendRow(row.data(), int(row.size()));
    }
    // What the rows were made of is let go in memory only: off the windows' thread under the box.
    WaitBox::whileWaiting([&] {
        lines = {};
        headers = {};
        goodsSets = {};
    });
    QVector<QVariant> total(result->fieldCount());
    if (firstField >= 0)
        total[firstField] = QStringLiteral("合计");
    const QVariant totals[7] = {QVariant(), QVariant(), je, hsje, xscb, xsml, rate(xsml, je)};
    for (size_t f = 0; f < places.size(); ++f)
        if (places[f].source == Figure)
            total[qsizetype(f)] = totals[places[f].index];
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

#include "Costing.h"
#include "Database.h"
#include "GlobalState.h"
#include "GrossMargin.h"
#include "Query.h"
#include "RowScan.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>

LC_BOTH_BACKENDS

namespace {
QString number(double v)
{
    return QString::number(v, 'g', 15);
}

// Stores one document with one line of goods and returns its header id (ids rise in the order
// documents are stored, as when they are entered).
qint64 add(const QString& kind, const QString& date, const QString& goods, double sl, double dj, double je,
           const QString& warehouse = QStringLiteral("C1"), const QString& customer = QStringLiteral("K1"))
{
    static int n = 0;
    Database& db = *dm->ADOConnection1;
    const QString dh = QStringLiteral("M%1%2").arg(kind).arg(++n, 5, 10, QLatin1Char('0'));
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, wlid, wldw) values (:dh, :kind, :rq, :ck, '库', :wlid, '客户')",
            {{"dh", dh}, {"kind", kind}, {"rq", date}, {"ck", warehouse}, {"wlid", customer}});
    if (!goods.isEmpty())
        db.exec("insert into ywmx (dh, djlx, bh, mc, lxbm, sl, dj, je, hsje) values (:dh, :kind, :bh, :bh, 'L1', :sl, :dj, :je, :je)",
                {{"dh", dh}, {"kind", kind}, {"bh", goods}, {"sl", sl}, {"dj", dj}, {"je", je}});
    return db.scalar("select id from ywhz where djlx = :kind and dh = :dh", {{"kind", kind}, {"dh", dh}}).toLongLong();
}

// Receipts of goods G into two warehouses, one entered late with an earlier date, and goods H never received.
void addReceipts()
{
    add("01", "2026-10-01", "G", 10, 4, 40);
    add("06", "2026-11-05", "G", 10, 5, 50);
    add("06", "2026-12-02", "G", 10, 7, 70, "C2");
    add("06", "2026-12-10", "G", 20, 8, 160);
}

struct MarginRow {
    QString dh;
    double sl, je, xscb, xsml, xsmll;
};

QList<MarginRow> margin(bool retail, const QString& warehouse = {}, const QString& category = {})
{
    Query r(dm->ADOConnection1);
    r.open(retail ? RetailMarginColumns() : SalesMarginColumns());
    if (retail)
        BuildRetailMargin(&r, "2026-12-01", "2026-12-31", {}, warehouse, category, {});
    else
        BuildSalesMargin(&r, "2026-12-01", "2026-12-31", {}, {}, {}, warehouse, category, {});
    QList<MarginRow> rows;
    for (r.first(); !r.eof(); r.next())
        rows << MarginRow{r.str("dh"), r.field("sl").asFloat(), r.field("je").asFloat(), r.field("xscb").asFloat(),
                          r.field("xsml").asFloat(), r.field("xsmll").asFloat()};
    return rows;
}
} // namespace

class GrossMarginTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        G.PriceDecimals = 2;
        G.PriceFormat = QStringLiteral("0.##");
    }
    void cleanup() { G.CostMethod = CostMethodMonthly; }

    // The margin of each line is its amount less the cost the costing routines give for the same
    // line, under both methods, whatever the warehouse filter; returns count negative; the totals
    // net them.
    void marginIsAmountLessCost_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("kinds");  // sale and return kinds
        QTest::addColumn<QString>("warehouse");
        for (const QString& method : {CostMethodMonthly, CostMethodMoving})
            for (const char* kinds : {"10 11", "13 23"})
                for (const char* warehouse : {"", "C1"})
                    QTest::addRow("%s %s warehouse '%s'", method == CostMethodMonthly ? "monthly" : "moving", kinds,
                                  warehouse)
                        << method << QString::fromLatin1(kinds) << QString::fromLatin1(warehouse);
    }
    void marginIsAmountLessCost()
    {
        QFETCH(QString, method);
        QFETCH(QString, kinds);
        QFETCH(QString, warehouse);
        TestAccountSet set;
        G.CostMethod = method;
        const QString sale = kinds.section(' ', 0, 0), ret = kinds.section(' ', 1, 1);
        const bool retail = sale == QLatin1String("13");
        addReceipts();
        struct Sale {
            QString kind, date, goods;
            double sl, je;
            qint64 id = 0;
        };
        QList<Sale> sales{{sale, "2026-12-03", "G", 3, 33.33}, {sale, "2026-12-03", "H", 2, 20},
                          {ret, "2026-12-15", "G", 1, 12.5}, {sale, "2026-12-20", "G", 4, 0},
                          {sale, "2026-12-31", "G", 5, 60}, {sale, "2026-12-02", "G", 1, 11}};
        for (Sale& s : sales)
            s.id = add(s.kind, s.date, s.goods, s.sl, s.sl ? s.je / s.sl : 0, s.je);
        // Rows come in date order, then in the order entered.
        std::stable_sort(sales.begin(), sales.end(), [](const Sale& a, const Sale& b) { return a.date < b.date; });
        // Entered after the sales, dated before them: the moving cost of the sales does not see it.
        add("06", "2026-12-01", "G", 10, 20, 200);

        const QList<MarginRow> rows = margin(retail, warehouse);
        QCOMPARE(rows.size(), sales.size() + 1);
        double je = 0, xscb = 0;
        for (int i = 0; i < sales.size(); ++i) {
            const Sale& s = sales.at(i);
            const double cost = method == CostMethodMonthly
                                    ? MonthlyAverageCost("2026-12-01", "2026-12-31", s.goods, warehouse)
                                    : MovingAverageCost(dm->ado_xscbdj, "2026-12-01", s.date, s.id, warehouse, s.goods);
            const double sign = s.kind == ret ? -1 : 1;
            double lineCost = sign * s.sl * cost;
            if (retail)
                lineCost = qRound64(lineCost * 100) / 100.0;
            const MarginRow& r = rows.at(i);
            QCOMPARE(r.sl, sign * s.sl);
            QCOMPARE(r.je, sign * s.je);
            QCOMPARE(number(r.xscb), number(lineCost));
            QCOMPARE(number(r.xsml), number(sign * s.je - lineCost));
            const double rate = r.xsml != 0 && r.je != 0 ? qRound64(r.xsml / r.je * 10000) / 100.0 : 0;
            QCOMPARE(r.xsmll, rate);
            je += r.je;
            xscb += r.xscb;
        }
        QCOMPARE(rows.last().dh, QStringLiteral("合计"));
        QCOMPARE(number(rows.last().je), number(je));
        QCOMPARE(number(rows.last().xscb), number(xscb));
    }

    // The retail margin of a small counter: receipts 10 at 5 and 10 at 7 cost 6.00 a piece; a sale
    // of 3 at 10 with 90% discount and a return of 1 at 10; an empty paid sale gives a zero row.
    void retailCounter()
    {
        TestAccountSet set;
        G.CostMethod = CostMethodMonthly;
        add("06", "2026-11-10", "G", 10, 5, 50);
        add("06", "2026-11-20", "G", 10, 7, 70);
        add("13", "2026-12-05", "G", 3, 10, 27);
        add("23", "2026-12-06", "G", 1, 10, 10);
        add("13", "2026-12-07", "", 0, 0, 0);
        QStringList rows;
        for (const MarginRow& r : margin(true))
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(number(r.sl), number(r.je), number(r.xscb), number(r.xsml),
                                                        number(r.xsmll));
        QCOMPARE(rows, QStringList({"3 27 18 9 33.33", "-1 -10 -6 -4 40", "0 0 0 0 0", "0 17 12 5 29.41"}));
    }

    // The category filter matches the line's category exactly; the warehouse filter chooses the
    // rows and the cost, not the row's own warehouse.
    void filters()
    {
        TestAccountSet set;
        G.CostMethod = CostMethodMonthly;
        add("06", "2026-11-10", "G", 10, 5, 50, "C1");
        add("06", "2026-11-20", "G", 10, 9, 90, "C2");
        add("10", "2026-12-05", "G", 1, 10, 10, "C1");
        add("10", "2026-12-06", "G", 1, 10, 10, "C2");
        QCOMPARE(margin(false, {}, "L").size(), 1);
        QCOMPARE(margin(false, {}, "L1").size(), 3);
        const QList<MarginRow> all = margin(false);
        QCOMPARE(all.at(0).xscb, 7.0);
        QCOMPARE(all.at(1).xscb, 7.0);
        const QList<MarginRow> first = margin(false, "C1");
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.at(0).xscb, 5.0);
    }

    // A long period on a SQLite file is read in ranges of its headers over connections of their
    // own, and its rows built on several threads: the same rows, in the same order, with the same
    // figures as when it is read in one statement (inside a transaction), under both methods.
    void longPeriodReadInParts()
    {
        TestAccountSet set;
        Database& db = *dm->ADOConnection1;
        if (db.dialect() != Dialect::SQLite)
            QSKIP("read in parts on SQLite files only");
        {
            Transaction t(db);
            const QDate first(2026, 1, 1);
            for (int i = 0; i < 400; ++i)
                add("06", first.addDays(i % 300).toString(Qt::ISODate), QStringLiteral("G%1").arg(i % 40), 50, 3 + i % 7,
                    50 * (3 + i % 7), i % 2 ? "C1" : "C2");
            // Dates out of the order of entry, several lines on some documents, returns among them.
            for (int i = 0; i < 16000; ++i) {
                const QString kind = i % 9 == 0 ? QStringLiteral("11") : QStringLiteral("10");
                const QString date = first.addDays((i * 7919) % 365).toString(Qt::ISODate);
                const qint64 id = add(kind, date, QStringLiteral("G%1").arg(i % 40), 1 + i % 3, 9, 9 * (1 + i % 3));
                if (i % 5 == 0) {
                    const QString dh = db.scalar("select dh from ywhz where id = :id", {{"id", id}}).toString();
                    db.exec("insert into ywmx (dh, djlx, bh, mc, lxbm, sl, dj, je, hsje)"
                            " values (:dh, :kind, 'G7', 'G7', 'L1', 2, 11, 22, 22)",
                            {{"dh", dh}, {"kind", kind}});
                }
            }
            t.commit();
        }
        QVERIFY(!SqliteReader::sharedFile(&db).isEmpty());
        const auto rowsOf = [](bool inParts) {
            Database& db = *dm->ADOConnection1;
            std::optional<Transaction> oneStatement;
            if (!inParts)
                oneStatement.emplace(db);
            Query r(&db);
            r.open(SalesMarginColumns());
            BuildSalesMargin(&r, "2026-01-01", "2026-12-31", {}, {}, {}, {}, {}, {});
            QStringList rows;
            for (int row = 0; row < r.recordCount(); ++row) {
                QStringList values;
                for (int f = 0; f < r.fieldCount(); ++f)
                    values << r.valueAt(row, f).toString();
                rows << values.join(QLatin1Char('|'));
            }
            return rows;
        };
        for (const QString& method : {CostMethodMonthly, CostMethodMoving}) {
            G.CostMethod = method;
            const QStringList inParts = rowsOf(true);
            QCOMPARE(inParts.size(), 16000 + 3200 + 1);
            QCOMPARE(inParts, rowsOf(false));
        }
    }

    // Over a hundred thousand lines the moving costs are looked up on several threads at once:
    // each line costs what the cost book gives for that line alone.
    void manyLinesCostedAtOnce()
    {
        TestAccountSet set;
        Database& db = *dm->ADOConnection1;
        const QDate first(2026, 1, 1);
        // Documents of one line each, a few hundred in each statement.
        const auto addMany = [&db](const QString& kind, int count, const std::function<QVariantList(int)>& line) {
            Transaction t(db);
            constexpr int batch = 400;
            for (int from = 0; from < count; from += batch) {
                QStringList heads, lines;
                QVariantMap params;
                for (int i = from; i < std::min(count, from + batch); ++i) {
                    const QVariantList v = line(i);  // date, goods, sl, dj
                    const QString n = QString::number(i);
                    heads << QStringLiteral("(:dh%1, :kind, :rq%1, 'C1', '库', 'K1', '客户')").arg(n);
                    lines << QStringLiteral("(:dh%1, :kind, :bh%1, :bh%1, 'L1', :sl%1, :dj%1, :je%1, :je%1)").arg(n);
                    params.insert("dh" + n, kind + QStringLiteral("-%1").arg(i, 6, 10, QLatin1Char('0')));
                    params.insert("rq" + n, v.at(0));
                    params.insert("bh" + n, v.at(1));
                    params.insert("sl" + n, v.at(2));
                    params.insert("dj" + n, v.at(3));
                    params.insert("je" + n, v.at(2).toDouble() * v.at(3).toDouble());
                }
                params.insert("kind", kind);
                db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, wlid, wldw) values " + heads.join(", "), params);
                db.exec("insert into ywmx (dh, djlx, bh, mc, lxbm, sl, dj, je, hsje) values " + lines.join(", "), params);
            }
            t.commit();
        };
        // Receipts of forty goods at changing prices, then sales; dates out of the order of entry.
        addMany("06", 1200, [&](int i) {
            return QVariantList{first.addDays((i * 37) % 360).toString(Qt::ISODate), QStringLiteral("G%1").arg(i % 40),
                                400 + i % 30, 3 + (i * 7) % 11};
        });
        addMany("10", 104000, [&](int i) {
            return QVariantList{first.addDays((i * 7919) % 365).toString(Qt::ISODate), QStringLiteral("G%1").arg(i % 40),
                                1 + i % 3, 9};
        });
        G.CostMethod = CostMethodMoving;
        Query r(&db);
        r.open(SalesMarginColumns());
        BuildSalesMargin(&r, "2026-01-01", "2026-12-31", {}, {}, {}, {}, {}, {});
        QCOMPARE(r.recordCount(), 104000 + 1);

        QHash<QString, qint64> ids;
        QSqlQuery h = db.run("select dh, id from ywhz where djlx = '10'");
        while (h.next())
            ids.insert(h.value(0).toString().trimmed(), h.value(1).toLongLong());
        CostBook book;
        book.load();
        double total = 0;
        int costed = 0;
        for (int row = 0; row + 1 < r.recordCount(); ++row) {
            r.setRow(row);
            const double cost = book.movingAverageCost("2026-01-01", r.str("rq"), ids.value(r.str("dh").trimmed()), {},
                                                       r.str("bh"));
            const double expected = r.field("sl").asFloat() * cost;
            if (r.field("xscb").asFloat() != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3").arg(r.str("dh")).arg(r.field("xscb").asFloat()).arg(expected)));
            total += expected;
            costed += cost > 0;
        }
        QVERIFY2(costed > 80000, qPrintable(QString::number(costed)));  // most sales find a receipt before them
        r.last();
        QCOMPARE(r.str("dh"), QString("合计"));
        QCOMPARE(r.field("xscb").asFloat(), total);
    }
};

LC_TEST(GrossMarginTest)
#include "GrossMarginTest.moc"

/*
 * Runs the SQL statements behind the sales reports against a few stored documents and compares the
 * rows they return; no window is involved. Small helpers write document headers and lines, and
 * addDocuments builds the common stock of documents, which must be stored before a statement is
 * run and to which some cases add their own. Another helper runs a statement and turns each row
 * into one string. A condition passed to a statement's builder narrows it, for instance to a
 * customer or a goods code.
 */
#include "Database.h"
#include "Query.h"
#include "SalesFixture.h"
#include "SalesReportSql.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// The order XD1 is dated on this very day, so the order statements have to include the lower
// bound.
const QDate kFrom(2026, 12, 1);
const QDate kTo(2026, 12, 31);

// Kind '09' is an order, '10' a delivery and '11' a return. The lines written by line() hold
// neither date nor customer, so they depend on a header with the same kind and number.
void header(Database& db, const QString& kind, const QString& dh, const QString& date, const QString& customer,
            const QString& name)
{
    db.exec("insert into ywhz (djlx, dh, rq, wlid, wldw, ckid, ck) values (:k, :dh, :rq, :wlid, :wldw, 'C1', '一号库')",
            {{"k", kind}, {"dh", dh}, {"rq", date}, {"wlid", customer}, {"wldw", name}});
}

qint64 line(Database& db, const QString& kind, const QString& dh, const QString& goods, double sl, double dhsl = 0,
            const QString& order = {})
{
    db.exec("insert into ywmx (djlx, dh, bh, mc, dw, sl, dj, je, hsje, se, dhsl, xsddh)"
            " values (:k, :dh, :bh, :bh, '个', :sl, 10, :je, :hsje, :se, :dhsl, :xsddh)",
            {{"k", kind}, {"dh", dh}, {"bh", goods}, {"sl", sl}, {"je", sl * 10}, {"hsje", sl * 11.3},
             {"se", sl * 1.3}, {"dhsl", dhsl}, {"xsddh", order}});
    // The newest line has the highest id, as lines are stored one after another. The id is
    // returned because a delivery's link to its order line contains it.
    return db.scalar("select max(id) from ywmx").toLongLong();
}

// An order of three goods: A1 delivered by two deliveries, A2 not delivered and returned on its
// own, A3 delivered beyond its order; and a delivery of another customer.
void addDocuments(Database& db)
{
    SalesFixture::addMasters(db);
    header(db, "09", "XD1", "2026-12-01", "K1", "客户甲");
    // The delivered quantity is written by hand, as nothing here updates it: 5 stands for the 3 of
    // XS1 and the 2 of XS2. Those lines link back with order number plus line id, so id 7 would
    // give "XD17".
    const qint64 a1 = line(db, "09", "XD1", "A1", 8, 5);
    line(db, "09", "XD1", "A2", 5, 0);
    const qint64 a3 = line(db, "09", "XD1", "A3", 2, 3);
    header(db, "10", "XS1", "2026-12-05", "K1", "客户甲");
    line(db, "10", "XS1", "A1", 3, 0, "XD1" + QString::number(a1));
    line(db, "10", "XS1", "A3", 3, 0, "XD1" + QString::number(a3));
    header(db, "10", "XS2", "2026-12-06", "K1", "客户甲");
    line(db, "10", "XS2", "A1", 2, 0, "XD1" + QString::number(a1));
    header(db, "11", "XT1", "2026-12-07", "K1", "客户甲");
    line(db, "11", "XT1", "A2", 1);
    header(db, "10", "XS3", "2026-12-08", "K2", "O'Neil 车行");
    line(db, "10", "XS3", "A1", 4);
}

// The rows of a statement, each as the given fields joined by "|".
QStringList rows(const FilterSql& sql, const QStringList& fields)
{
    Query q(dm->ADOConnection1);
    q.open(sql.sql(), sql.params());
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (const QString& f : fields) {
            // A null turns into an empty string, so "nothing delivered" stays distinct from 0.
            const QString text = q.field(f).isNull() ? QString() : q.str(f).trimmed();
            bool number = false;
            // Numbers are written in one form, so 8 and 8.00 compare equal. A text that reads as a
            // number is converted as well: "09" would come out as "9".
            const double value = text.toDouble(&number);
            values << (number ? QString::number(value) : text);
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// The condition that adds nothing, for statements over all customers and goods.
const SalesReportSql::Conditions none = [](FilterSql&) {};
} // namespace

class SalesReportsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void statements()
    {
        TestAccountSet set;
        addDocuments(set.db());
        // wdhsl is ordered less delivered: 8 - 5 = 3 for A1, and 2 - 3 = -1 for A3, since a
        // delivery beyond the order is not cut off at 0.
        QCOMPARE(rows(SalesReportSql::orderSummary(kFrom, kTo, true, none), {"bh", "sl", "dhsl", "wdhsl", "js"}),
                 QStringList({"A1|8|5|3|8桶", "A2|5|0|5|5个", "A3|2|3|-1|2套"}));
        // One row per delivery line of an order line, one with nothing delivered.
        QCOMPARE(rows(SalesReportSql::orderDetail(kFrom, kTo, none), {"dh", "bh", "sl", "dhsl", "dhrq"}),
                 QStringList({"XD1|A1|8|3|2026-12-05", "XD1|A1|8|2|2026-12-06", "XD1|A2|5||", "XD1|A3|2|3|2026-12-05"}));
        // A1 sums both customers, 3 + 2 + 4 = 9. The return of A2 is positive here, in columns of
        // its own.
        QCOMPARE(rows(SalesReportSql::salesSummary(kFrom, kTo, none), {"bh", "sl", "je", "thsl", "thje"}),
                 QStringList({"A1|9|90|0|0", "A2|0|0|1|10", "A3|3|30|0|0"}));
        // The same return appears as -1 here, and its place before XS3 follows the dates.
        QCOMPARE(rows(SalesReportSql::salesDetail(kFrom, kTo, none), {"dh", "djlx", "bh", "sl"}),
                 QStringList({"XS1|10|A1|3", "XS1|10|A3|3", "XS2|10|A1|2", "XT1|11|A2|-1", "XS3|10|A1|4"}));
    }

    // Returns count negative in the detail: its sums per goods are the summary's sales less its
    // returns, 8 sold and 100 returned a total of -92.
    void detailAgreesWithSummary()
    {
        TestAccountSet set;
        Database& db = set.db();
        addDocuments(db);
        header(db, "10", "XS8", "2026-12-10", "K1", "客户甲");
        line(db, "10", "XS8", "A2", 8);
        header(db, "11", "XT8", "2026-12-11", "K1", "客户甲");
        line(db, "11", "XT8", "A2", 100);
        QMap<QString, QList<double>> detail;  // sl, je, hsje, se summed per goods
        Query q(dm->ADOConnection1);
        const FilterSql sql = SalesReportSql::salesDetail(kFrom, kTo, none);
        q.open(sql.sql(), sql.params());
        for (q.first(); !q.eof(); q.next()) {
            QList<double>& sums = detail[q.str("bh").trimmed()];
            // A goods met for the first time gets four zeros; later calls change nothing.
            sums.resize(4);
            for (int i = 0; i < 4; ++i)
                sums[i] += q.field(QStringList{"sl", "je", "hsje", "se"}.at(i)).asFloat();
        }
        // The return XT1 from the common documents counts too: -1 + 8 - 100 = -93.
        QCOMPARE(detail.value("A2").value(0), -93.0);
        const FilterSql total = SalesReportSql::salesSummary(kFrom, kTo, none);
        q.open(total.sql(), total.params());
        // Equal counts rule out a goods that occurs in the detail but not in the summary, which
        // the loop below would miss.
        QCOMPARE(q.recordCount(), detail.size());
        for (q.first(); !q.eof(); q.next()) {
            const QList<double> sums = detail.value(q.str("bh").trimmed());
            QCOMPARE(sums.value(0), q.field("sl").asFloat() - q.field("thsl").asFloat());
            QCOMPARE(sums.value(1), q.field("je").asFloat() - q.field("thje").asFloat());
            QCOMPARE(sums.value(2), q.field("hsje").asFloat() - q.field("hsthje").asFloat());
            QCOMPARE(sums.value(3), q.field("se").asFloat() - q.field("thse").asFloat());
        }
    }

    // A typed customer matches literally, a quote included; a goods code drills down to its lines.
    void conditions()
    {
        TestAccountSet set;
        addDocuments(set.db());
        const auto customer = [](const QString& text) {
            // The text is captured by copy, because the returned condition runs after the outer
            // call has ended.
            return [text](FilterSql& sql) { sql.contains(QStringLiteral("v.wldw"), text); };
        };
        QCOMPARE(rows(SalesReportSql::salesDetail(kFrom, kTo, customer("O'Neil")), {"dh"}), QStringList({"XS3"}));
        // A1 drops from 9 to 5, as the 4 of XS3 belong to the other customer.
        QCOMPARE(rows(SalesReportSql::salesSummary(kFrom, kTo, customer("客户甲")), {"bh", "sl"}),
                 QStringList({"A1|5", "A2|0", "A3|3"}));
        QCOMPARE(rows(SalesReportSql::orderDetail(kFrom, kTo, TradeReportSql::goods("a.bh", "A3")), {"bh", "dhsl"}),
                 QStringList({"A3|3"}));
    }

    // A goods no longer on file is shown by its lines' own text, read from the lines the report
    // sums: those of the filter's customer alone.
    void goodsNoLongerOnFile()
    {
        TestAccountSet set;
        Database& db = set.db();
        addDocuments(db);
        // Written directly because line() would store the code as the name. Z9 gets different
        // texts on the two customers' deliveries.
        db.exec("insert into ywmx (djlx, dh, bh, mc, gg, dw, sl, je) values ('10', 'XS1', 'Z9', 'Z9-a', 'old-a', 'pc', 1, 7),"
                " ('10', 'XS3', 'Z9', 'Z9-b', 'old-b', 'box', 2, 9)");
        const auto customer = [](const QString& text) {
            return [text](FilterSql& sql) { sql.contains(QStringLiteral("v.wldw"), text); };
        };
        // Goods on file show the name from the file, 机油 rather than the line's own A1. Z9 shows
        // the texts of XS1 alone; Z9-b would mean that the other customer's line had been read.
        QCOMPARE(rows(SalesReportSql::salesSummary(kFrom, kTo, customer("客户甲")), {"bh", "mc", "gg", "dw", "sl", "je"}),
                 QStringList({"A1|机油|5L|桶|5|50", "A2|滤芯|W712|个|0|0", "A3|刹车片|前轮|套|3|30", "Z9|Z9-a|old-a|pc|1|7"}));
        // Over both lines each text is picked on its own, the greater one winning: Z9-b over Z9-a,
        // but pc over box. The quantity is 1 + 2 = 3.
        QCOMPARE(rows(SalesReportSql::salesSummary(kFrom, kTo, none), {"bh", "mc", "dw", "sl"}).last(),
                 QStringLiteral("Z9|Z9-b|pc|3"));
    }
};

LC_TEST(SalesReportsTest)
#include "SalesReportsTest.moc"

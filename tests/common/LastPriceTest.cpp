/*
 * Checks which unit price LastUnitPrice proposes for a goods code, given the partner, document
 * kind and warehouse. One account set is filled once from a fixed list of documents, and the data
 * rows then only query it, so they share it without depending on each other's order. The expected
 * prices differ from document to document, so a wrong figure usually shows which document was
 * picked. Changing or reordering the list shifts the expectations.
 */
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// One header with its lines. For a transfer, ckid is the warehouse the goods leave and ckid1 the
// one they enter; the other kinds leave ckid1 empty.
struct Doc {
    QString kind;
    QString partner;
    QString ckid;
    QString ckid1;
    QList<QPair<QString, double>> lines;  // goods, price
};

// The documents in the order they were entered (rising header id).
const QList<Doc>& documents()
{
    static const QList<Doc> docs{
        {"06", "S1", "A", "", {{"G", 5.00}}},
        {"06", "S1", "A", "", {{"H", 6.00}}},  // the supplier's newest receipt into A lacks G
        {"05", "S1", "A", "", {{"G", 4.50}}},
        {"06", "S1", "B", "", {{"G", 7.00}}},
        {"07", "S1", "A", "", {{"G", 5.50}}},
        {"14", "", "A", "", {{"G", 3.00}}},
        {"16", "", "B", "A", {{"G", 3.30}}},  // transfer from B into A
        {"15", "", "A", "", {{"G", 2.00}, {"G", 2.20}}},
        {"24", "", "A", "", {{"G", 9.00}}},
        {"09", "C1", "A", "", {{"G", 8.00}}},
        {"10", "C1", "A", "", {{"G", 8.80}}},
    };
    return docs;
}
} // namespace

class LastPriceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip here skips the test functions too, and m_set stays null, which the reset in
        // cleanupTestCase tolerates.
        if (!TestAccountSet::backendAvailable())
            QSKIP("no PostgreSQL test server (LANCHUAN_TEST_PG is not set)");
        m_set = std::make_unique<TestAccountSet>();
        int n = 0;
        for (const Doc& d : documents()) {
            // The counter runs on across kinds, so numbers stay unique: the first document is
            // P060001, the last P100011. The headers share one date, so only the order of
            // insertion tells which is newest.
            const QString dh = QStringLiteral("P%1%2").arg(d.kind).arg(++n, 4, 10, QLatin1Char('0'));
            m_set->db().exec("insert into ywhz (dh, djlx, rq, wlid, ckid, ckid1)"
                             " values (:dh, :kind, '2026-12-01', :wl, :ck, :ck1)",
                             {{"dh", dh}, {"kind", d.kind}, {"wl", d.partner}, {"ck", d.ckid}, {"ck1", d.ckid1}});
            // Lines go in one by one in list order, since the 15 document's second line, 2.20, has
            // to be the newer one.
            for (const auto& [goods, price] : d.lines)
                m_set->db().exec("insert into ywmx (dh, djlx, bh, sl, dj) values (:dh, :kind, :bh, 1, :dj)",
                                 {{"dh", dh}, {"kind", d.kind}, {"bh", goods}, {"dj", price}});
        }
    }
    void cleanupTestCase() { m_set.reset(); }

    void newestHeaderOnly_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("orderKind");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<double>("price");

        // The older receipt at 5.00 must not be used instead: the newest header alone decides, and
        // 0 means no price.
        QTest::newRow("receipt: newest receipt lacks the goods") << "S1" << "G" << "" << "06" << "A" << 0.0;
        QTest::newRow("receipt: goods on the newest receipt") << "S1" << "H" << "" << "06" << "A" << 6.00;
        QTest::newRow("receipt into another warehouse") << "S1" << "G" << "" << "06" << "B" << 7.00;
        QTest::newRow("purchase return") << "S1" << "G" << "" << "07" << "A" << 5.50;
        QTest::newRow("purchase order looks at orders only") << "S1" << "G" << "05" << "06" << "A" << 4.50;
        // The order at 4.50 is for A, so it must not answer for B.
        QTest::newRow("purchase order, no earlier order there") << "S1" << "G" << "05" << "06" << "B" << 0.0;
        QTest::newRow("sales order") << "C1" << "G" << "09" << "10" << "A" << 8.00;
        QTest::newRow("sales delivery") << "C1" << "G" << "" << "10" << "A" << 8.80;
        QTest::newRow("sales return, none yet") << "C1" << "G" << "" << "11" << "A" << 0.0;
        QTest::newRow("supplier still empty: receipt finds nothing") << "" << "G" << "" << "06" << "A" << 0.0;
        QTest::newRow("other receipt: newest into A is the transfer") << "" << "G" << "" << "14" << "A" << 3.30;
        QTest::newRow("opening stock") << "" << "G" << "" << "01" << "A" << 3.30;
        QTest::newRow("count sheet") << "" << "G" << "" << "17" << "A" << 3.30;
        QTest::newRow("stock gain") << "" << "G" << "" << "18" << "A" << 3.30;
        QTest::newRow("other receipt: goods not on the newest") << "" << "H" << "" << "14" << "A" << 0.0;
        // The requisition at 9.00 and the delivery at 8.80 left A later, yet neither counts on
        // this side.
        QTest::newRow("other issue: newest out of A, its newest line") << "" << "G" << "" << "15" << "A" << 2.20;
        QTest::newRow("stock loss") << "" << "G" << "" << "19" << "A" << 2.20;
        QTest::newRow("transfer takes the issue side") << "" << "G" << "" << "16" << "A" << 2.20;
        QTest::newRow("transfer out of B") << "" << "G" << "" << "16" << "B" << 3.30;
        // The stored requisition at 9.00 shows that the 0 does not come from missing data.
        QTest::newRow("requisition always 0") << "" << "G" << "" << "24" << "A" << 0.0;
        QTest::newRow("material return always 0") << "" << "G" << "" << "25" << "A" << 0.0;
    }
    void newestHeaderOnly()
    {
        QFETCH(QString, partner);
        QFETCH(QString, goods);
        QFETCH(QString, orderKind);
        QFETCH(QString, kind);
        QFETCH(QString, warehouse);
        QFETCH(double, price);
        // QCOMPARE compares doubles with a relative tolerance, so an expected 0.0 is met by zero
        // only.
        QCOMPARE(LastUnitPrice(dm->ado_cx, dm->ado_cx1, partner, goods, orderKind, kind, warehouse), price);
    }

private:
    std::unique_ptr<TestAccountSet> m_set;
};

LC_TEST(LastPriceTest)
#include "LastPriceTest.moc"

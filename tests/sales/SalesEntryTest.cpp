/*
 * Checks which unit price a goods line takes by itself when only a code is typed. Each run stores
 * the same stock and four priced documents for one customer and one warehouse, opens the row's
 * window, enters a header and a code through the window's own handlers, and compares the line with
 * the expected price. The stored documents have to exist before the code is entered, since they
 * are the price history.
 */
#include "GlobalState.h"
#include "SalesFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

using namespace SalesFixture;

// The default price of goods typed onto a line: the price on the customer's newest document of
// the window's own kind from the same warehouse (the order window: the newest order).
class SalesEntryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void defaultPrice_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<double>("price");
        QTest::newRow("delivery") << "Tfrm_xsd" << "客户甲" << "一号库" << 31.0;
        // A1 is in stock in both warehouses, so the 0 here comes from the lack of a sale out of
        // C2, not from a lack of goods.
        QTest::newRow("delivery, other warehouse") << "Tfrm_xsd" << "客户甲" << "二号库" << 0.0;
        QTest::newRow("delivery, other customer") << "Tfrm_xsd" << "O'Neil" << "一号库" << 0.0;
        QTest::newRow("order") << "Tfrm_xsdd" << "客户甲" << "一号库" << 42.0;
        QTest::newRow("return") << "Tfrm_xsthd" << "客户甲" << "一号库" << 27.0;
    }
    void defaultPrice()
    {
        QFETCH(QString, window);
        QFETCH(QString, customer);
        QFETCH(QString, warehouse);
        QFETCH(double, price);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 50);
        addStock(db, "C2", "A1", 50);
        // Older and newer documents of the customer: the newest of each kind counts.
        const QList<std::tuple<const char*, const char*, double>> documents{
            {"XS2026110001", "10", 25}, {"XS2026110002", "10", 31}, {"XD2026110001", "09", 42}, {"XT2026110001", "11", 27}};
        for (const auto& [number, kind, dj] : documents) {
            // All four documents share one date, so the date cannot tell the two deliveries apart:
            // XS2026110002, with the higher number and stored later, has to win with 31 over 25.
            db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values (:dh, :k, '2026-11-10', 'K1', 'C1')",
                    {{"dh", number}, {"k", kind}});
            db.exec("insert into ywmx (dh, djlx, bh, sl, dj) values (:dh, :k, 'A1', 1, :dj)",
                    {{"dh", number}, {"k", kind}, {"dj", dj}});
        }
        MessageRecorder messages;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        w->ToolButton1Click();
        typeHeader(*w, customer, warehouse);
        w->N1Click();
        // The same steps as typeLine, but stopping after Enter: that helper goes on to type a
        // price, which would replace the default being checked.
        w->config().lines->setValue("bh", "A1");
        w->lineCodeTyped(QString());
        w->lineEnterPressed();
        QCOMPARE(w->config().lines->str("mc"), QString("机油"));
        QCOMPARE(w->config().lines->field("dj").asFloat(), price);
        QCOMPARE(w->config().lines->field("spsl").asInteger(), int(G.DefaultTaxRate));
        QCOMPARE(w->config().lines->field("zk").asInteger(), 100);
    }
};

LC_TEST(SalesEntryTest)
#include "SalesEntryTest.moc"

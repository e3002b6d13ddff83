#include "GlobalState.h"
#include "SalesFixture.h"
#include "Stock.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xsthd.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

using namespace SalesFixture;

// What the sales documents do to the stock: a delivery takes its quantities out of its warehouse,
// a return brings them back, and a delivery line asks for no more than the warehouse holds.
class SalesStockTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void deliveryLowersAndReturnRaises()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 20);
        MessageRecorder messages;
        auto* delivery = WindowRegistry::instance<Tfrm_xsd>();
        delivery->ToolButton1Click();
        typeHeader(*delivery, "客户甲");
        typeLine(*delivery, "A1", 12, 30);
        delivery->ToolButton4Click();
        QCOMPARE(CurrentStock("bh", "A1", "C1"), 8);
        QCOMPARE(CurrentStock("bh", "A1", "C2"), 0);

        auto* salesReturn = WindowRegistry::instance<Tfrm_xsthd>();
        salesReturn->ToolButton1Click();
        typeHeader(*salesReturn, "客户甲");
        typeLine(*salesReturn, "A1", 5, 30);
        salesReturn->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList({"存盘完成！", "存盘完成！"}));
        QCOMPARE(CurrentStock("bh", "A1", "C1"), 13);

        // Deleting the delivery gives its goods back.
        messages.queue(Messages::Answer::Yes);
        delivery->ToolButton2Click();
        QCOMPARE(CurrentStock("bh", "A1", "C1"), 25);
    }

    // A delivery quantity above the warehouse's stock: refused and set to 0 unless negative stock
    // is allowed; with the stock warning, a quantity that leaves less than the minimum asks first.
    void deliveryQuantityChecks_data()
    {
        QTest::addColumn<bool>("negativeAllowed");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("answerNo");  // 1: the question is answered No
        QTest::addColumn<int>("kept");
        QTest::addColumn<QStringList>("messages");
        const QStringList refused{"库存不足，不能出库 ！"};
        QTest::newRow("within stock") << false << false << "A1" << 10 << 0 << 10 << QStringList();
        QTest::newRow("beyond stock") << false << false << "A1" << 11 << 0 << 0 << refused;
        QTest::newRow("beyond stock, negative allowed") << true << false << "A1" << 11 << 0 << 11 << QStringList();
        QTest::newRow("below the minimum, Yes") << false << true << "A3" << 9 << 0 << 9
                                                << QStringList{"1小于最小库存：2是否继续？"};
        QTest::newRow("below the minimum, No") << false << true << "A3" << 9 << 1 << 0
                                               << QStringList{"1小于最小库存：2是否继续？"};
    }
    void deliveryQuantityChecks()
    {
        QFETCH(bool, negativeAllowed);
        QFETCH(bool, warn);
        QFETCH(QString, code);
        QFETCH(int, typed);
        QFETCH(int, answerNo);
        QFETCH(int, kept);
        QFETCH(QStringList, messages);
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A1", 10);
        addStock(set.db(), "C1", "A3", 10);
        G.AllowNegativeStock = negativeAllowed;
        G.WarnSafeStock = warn;
        MessageRecorder recorder;
        auto* w = WindowRegistry::instance<Tfrm_xsd>();
        w->ToolButton1Click();
        typeHeader(*w, "客户甲");
        typeLine(*w, code, 1);
        recorder.clear();
        if (answerNo)
            recorder.queue(Messages::Answer::No);
        w->lineCellEdited("sl", QString::number(typed));
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(w->config().lines->field("sl").asInteger(), kept);
    }

    // A return above the goods' maximum stock asks first (with the stock warning on); a goods
    // without a maximum is never asked about, and a return needs no stock on hand.
    void returnMaximumStock()
    {
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A2", 90);
        G.WarnSafeStock = true;
        MessageRecorder recorder;
        auto* w = WindowRegistry::instance<Tfrm_xsthd>();
        w->ToolButton1Click();
        typeHeader(*w, "客户甲");
        typeLine(*w, "A2", 1);
        recorder.clear();
        recorder.queue(Messages::Answer::No);
        w->lineCellEdited("sl", "20");
        QCOMPARE(recorder.texts(), QStringList{"110大于最大库存：100是否继续？"});
        QCOMPARE(w->config().lines->field("sl").asInteger(), 0);
        recorder.clear();
        typeLine(*w, "A1", 50);
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(w->config().lines->field("sl").asInteger(), 50);
    }
};

LC_TEST(SalesStockTest)
#include "SalesStockTest.moc"

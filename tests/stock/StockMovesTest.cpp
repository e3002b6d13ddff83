/*
 * Types quantities into stock documents and checks the questions, refusals and stock that follow.
 * Masters and stock are stored first, then the global stock switches are set where a test needs
 * them, and only then are the warehouses and lines typed through the fixture. The first test stops
 * before saving and looks at the typed line; the transfer tests go on to save and read the stored
 * rows and the stock of both warehouses.
 */
#include "GlobalState.h"
#include "StockFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

using namespace StockFixture;

class StockMovesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // A quantity typed on an outgoing line is refused beyond the warehouse's stock unless negative
    // stock is allowed; the gain and loss documents take any quantity; the other receipt asks past
    // the maximum stock.
    void quantityAgainstStock_data()
    {
        // Each row types one quantity of A3 against 10 in stock, with a minimum of 2 and a maximum
        // of 50; kept is what the line holds afterwards.
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("negativeAllowed");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("kept");
        const QString short_ = QStringLiteral("库存不足，不能出库 ！");
        // Taking exactly all 10 is still allowed.
        QTest::newRow("issue within stock") << "Tfrm_qtckd" << false << false << 10 << QStringList() << 10;
        // A refused quantity leaves 0 in the line, not the 10 that would have been available.
        QTest::newRow("issue beyond stock") << "Tfrm_qtckd" << false << false << 12 << QStringList{short_} << 0;
        QTest::newRow("issue beyond, negative allowed") << "Tfrm_qtckd" << true << false << 12 << QStringList() << 12;
        QTest::newRow("transfer beyond stock") << "Tfrm_spdbd" << false << false << 12 << QStringList{short_} << 0;
        // 10 - 9 leaves 1, under the minimum of 2. The 9 is kept because the recorded question
        // counts as agreed to.
        QTest::newRow("transfer below the minimum") << "Tfrm_spdbd" << false << true << 9
                                                    << QStringList{"1小于最小库存：2是否继续？"} << 9;
        // Neither the shortage of 2 nor the minimum raises a message here, although warnings are
        // on.
        QTest::newRow("loss beyond stock") << "Tfrm_pkckd" << false << true << 12 << QStringList() << 12;
        // The same 10 + 45 = 55 as in the next row, but a gain passes the maximum of 50 without a
        // question.
        QTest::newRow("gain past the maximum") << "Tfrm_pyrkd" << false << true << 45 << QStringList() << 45;
        QTest::newRow("receipt past the maximum") << "Tfrm_qtrkd" << false << true << 45
                                                  << QStringList{"55大于最大库存：50是否继续？"} << 45;
    }
    void quantityAgainstStock()
    {
        QFETCH(QString, window);
        QFETCH(bool, negativeAllowed);
        QFETCH(bool, warn);
        QFETCH(int, typed);
        QFETCH(QStringList, messages);
        QFETCH(int, kept);
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A3", 10);
        // Both switches are global, so every row sets both and none depends on the row before.
        G.AllowNegativeStock = negativeAllowed;
        G.WarnSafeStock = warn;
        auto* w = StockFixture::window(window);
        MessageRecorder recorder;
        // Only the transfer has a receiving warehouse; begin leaves ck1 alone when the name is
        // empty.
        begin(*w, "一号库", window == "Tfrm_spdbd" ? "二号库" : QString());
        typeLine(*w, "A3", typed);
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(w->config().lines->field("sl").asInteger(), kept);
    }

    // A transfer takes from the sending warehouse what it adds to the receiving one; the empty
    // line a new transfer starts with is not stored.
    void transferMovesStock()
    {
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A1", 10);
        addStock(set.db(), "C1", "A2", 4);
        addStock(set.db(), "C2", "A2", 1);
        auto* w = StockFixture::window("Tfrm_spdbd");
        MessageRecorder messages;
        w->ToolButton1Click();
        // The new transfer already holds one line before anything is typed, and the count of
        // stored lines below must not include it.
        QCOMPARE(w->config().lines->recordCount(), 1);
        w->commitField("ck", "一号库");
        w->commitField("ck1", "二号库");
        // Names are typed, but the header must also hold the codes, because stock is looked up by
        // warehouse code.
        QCOMPARE(w->config().header->str("ckid") + "/" + w->config().header->str("ckid1"), QString("C1/C2"));
        typeLine(*w, "A1", 6);
        // Takes the whole stock of A2 from C1, the limit case of a balance going to 0.
        typeLine(*w, "A2", 4);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(count(set.db(), "select count(*) from ywmx where djlx = '16'"), 2);
        // A1 goes from 10 and 0 to 4 and 6, A2 from 4 and 1 to 0 and 5.
        QCOMPARE(stock("A1", "C1"), 4);
        QCOMPARE(stock("A1", "C2"), 6);
        QCOMPARE(stock("A2", "C1"), 0);
        QCOMPARE(stock("A2", "C2"), 5);
        // The sum over both warehouses stays what was put in. QByteArray makes the comparison one
        // of text, not of pointers.
        for (const char* code : {"A1", "A2"})
            QCOMPARE(stock(code, "C1") + stock(code, "C2"), code == QByteArray("A1") ? 10 : 5);
    }

    // A new transfer saved with its empty line only has no lines; a remark alone makes a line
    // that is not complete.
    void transferEmptyLine()
    {
        TestAccountSet set;
        addMasters(set.db());
        auto* w = StockFixture::window("Tfrm_spdbd");
        MessageRecorder messages;
        begin(*w, "一号库", "二号库");
        w->ToolButton4Click();
        // The appended line gets a remark but no goods, which changes the refusal from an empty
        // body to an incomplete one.
        w->config().lines->append();
        w->config().lines->setValue("bz", "备注");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), (QStringList{"单据体不能为空，请输入！", "单据体资料不完整，请确认！"}));
        // Neither attempt may leave a header behind.
        QCOMPARE(count(set.db(), "select count(*) from ywhz where djlx = '16'"), 0);
    }
};

LC_TEST(StockMovesTest)
#include "StockMovesTest.moc"

#include "GlobalState.h"
#include "SalesFixture.h"
#include "Stock.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xsdd.h"
#include "Tfrm_xsddxz.h"
#include "Tfrm_xsthd.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace SalesFixture;

namespace {
// An order of the customer for the goods, entered in 一号库 and saved.
QString enterOrder(const QString& code, int quantity)
{
    auto* w = WindowRegistry::instance<Tfrm_xsdd>();
    w->ToolButton1Click();
    typeHeader(*w, "客户甲");
    typeLine(*w, code, quantity);
    w->ToolButton4Click();
    return w->config().header->str("dh");
}

// 选单 on the delivery: every open line of the order ticked, 确定.
void pickOrder(Tfrm_xsd* delivery, const QString& orderNo)
{
    auto* pick = WindowRegistry::instance<Tfrm_xsddxz>();
    pick->setDocument(delivery);
    pick->prepare();
    pick->DBEditEh2->setText(orderNo);
    pick->BitBtn1Click();
    pick->BitBtn2Click();
    pick->BitBtn4Click();
}
} // namespace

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

    // Lines taken over from an order by 选单 are counted at 保存 as typed ones are: beyond the
    // warehouse's stock, the save is refused unless negative stock is allowed. A change of a stored
    // delivery counts what the delivery itself took out as there to take again.
    void pickedLinesCheckedAtSave_data()
    {
        QTest::addColumn<bool>("negativeAllowed");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("left");  // the stock after the save
        QTest::newRow("short, negative forbidden") << false << 2 << QStringList{"库存不足，不能出库 ！"} << 2;
        QTest::newRow("short, negative allowed") << true << 2 << QStringList{"存盘完成！"} << -8;
        QTest::newRow("covered") << false << 10 << QStringList{"存盘完成！"} << 0;
    }
    void pickedLinesCheckedAtSave()
    {
        QFETCH(bool, negativeAllowed);
        QFETCH(int, stock);
        QFETCH(QStringList, messages);
        QFETCH(int, left);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", stock);
        G.AllowNegativeStock = negativeAllowed;
        G.WarnSafeStock = false;
        MessageRecorder recorder;
        const QString order = enterOrder("A1", 10);
        auto* w = WindowRegistry::instance<Tfrm_xsd>();
        w->ToolButton1Click();
        typeHeader(*w, "客户甲", "二号库");
        pickOrder(w, order);
        QCOMPARE(w->config().lines->str("sl"), QString("10"));
        recorder.clear();
        w->ToolButton4Click();
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(CurrentStock("bh", "A1", "C1"), left);
        const bool saved = messages == QStringList{"存盘完成！"};
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '10'"), saved ? 1 : 0);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx = '10'"), saved ? 1 : 0);
        QCOMPARE(progress(db, order, "A1"), saved ? QString("10/1") : QString("0/0"));
        if (!saved) {
            QCOMPARE(w->editState(), DocumentWindow::EditState::New);
            QCOMPARE(w->config().lines->recordCount(), 1);
            return;
        }
        // Changed and saved again as it stands: its own 10 are there for it.
        w->ToolButton3Click();
        recorder.clear();
        w->ToolButton4Click();
        QCOMPARE(recorder.texts(), QStringList{"存盘完成！"});
        QCOMPARE(CurrentStock("bh", "A1", "C1"), left);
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

#include "ForeignText.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "RepairSettlement.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

LC_BOTH_BACKENDS

using namespace KeyScript;

// The settlement's discount follows the rules of every amount: a discount typed, pasted, dropped
// or set that is negative, no number or beyond what an amount may be is refused with a message,
// the discount that stood is kept, and nothing is booked for it.
namespace {
const char* kOrder = "QX2026120001";


Tfrm_wxjs* shownSettlement()
{
    auto* js = WindowRegistry::instance<Tfrm_wxjs>();
    js->setOrder(kOrder, RepairState::finished());
    js->show();
    return activate(js) ? js : nullptr;
}

int receipts(Database& db)
{
    return db.scalar("select count(*) from ywhz where djlx = '26'").toInt();
}
} // namespace

class DiscountRangeOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void discountRefusedOrTaken_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");  // on entry, then on 确定
        QTest::addColumn<QString>("discount");      // the discount shown after the entry
        QTest::addColumn<QString>("received");      // the received amount shown with it
        QTest::addColumn<double>("booked");         // the receipt booked on 确定; -1: none, 取消 pressed
        const QStringList range{"优惠金额超出范围！"};
        const QStringList number{"请输入数字！"};
        QTest::newRow("typed beyond 1e12") << "typed" << "9999999999999" << range << "999999999999"
                                           << "-999999999699.00" << -1.0;
        QTest::newRow("pasted negative") << "Ctrl+V" << "-5" << number << "0.00" << "300.00" << -1.0;
        QTest::newRow("pasted 1e300") << "Ctrl+V" << "1e300" << number << "0.00" << "300.00" << -1.0;
        QTest::newRow("pasted letters") << "Shift+Insert" << "5a" << number << "0.00" << "300.00" << -1.0;
        QTest::newRow("pasted 1e20") << "Shift+Insert" << "99999999999999999999" << range << "0.00" << "300.00" << -1.0;
        QTest::newRow("dropped negative") << "drop" << "-5" << number << "0.00" << "300.00" << -1.0;
        QTest::newRow("set beyond 1e12") << "set" << "99999999999999999999" << range << "99999999999999999999"
                                         << "300.00" << -1.0;
        QTest::newRow("set negative") << "set" << "-5" << number << "-5" << "300.00" << -1.0;
        QTest::newRow("pasted discount") << "Ctrl+V" << "50" << QStringList{"结算完成！"} << "50" << "250.00" << 250.0;
        QTest::newRow("typed discount") << "typed" << "20.5" << QStringList{"结算完成！"} << "20.5" << "279.50" << 279.5;
        // Booked as typed, and so is what it leaves to receive: nothing rounded to the cent.
        QTest::newRow("typed three decimals") << "typed" << "33.333" << QStringList{"结算完成！"} << "33.333" << "266.667"
                                              << 266.667;
    }
    void discountRefusedOrTaken()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        QFETCH(QString, discount);
        QFETCH(QString, received);
        QFETCH(double, booked);
        TestAccountSet set;
        Database& db = set.db();
        LoadSystemSettings();
        RepairFixture::addFinishedOrder(db);
        RecomputeRepairOrderAmount(db, kOrder);
        MessageRecorder recorder;
        Tfrm_wxjs* js = shownSettlement();
        QVERIFY(js);
        QCOMPARE(js->Edit5->text(), QString("300.00"));

        ForeignText::putOver(js->Edit4, ForeignText::wayNamed(how), text);
        QCOMPARE(js->Edit4->text(), discount);
        QCOMPARE(js->Edit6->text(), received);
        // 确定 where the discount stands as given (set by the program, or taken); else the clerk,
        // told, cancels.
        QTest::mouseClick(how == QLatin1String("set") || booked >= 0 ? js->BitBtn1 : js->BitBtn2, Qt::LeftButton);
        QCOMPARE(recorder.texts(), messages);
        if (booked < 0) {
            QCOMPARE(receipts(db), 0);
            QCOMPARE(db.scalar("select zt from wxhz where dh = :dh", {{"dh", kOrder}}).toString(), QString("已完工"));
        } else {
            QCOMPARE(receipts(db), 1);
            QCOMPARE(db.scalar("select je from ywhz where djlx = '26'").toDouble(), booked);
            QCOMPARE(db.scalar("select xszr from ywhz where djlx = '26'").toDouble(), discount.toDouble());
        }
        js->hide();
    }

    // The settlement itself refuses what no screen could give it, in its order after the account.
    void settlementRefusesDiscount_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message");
        QTest::newRow("1e20") << "99999999999999999999" << "优惠金额超出范围！";
        QTest::newRow("1e300") << "1e300" << "优惠金额超出范围！";
        QTest::newRow("just beyond") << "1000000000000.01" << "优惠金额超出范围！";
        QTest::newRow("negative") << "-5" << "请输入数字！";
    }
    void settlementRefusesDiscount()
    {
        QFETCH(QString, discount);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addFinishedOrder(db);
        MessageRecorder recorder;
        QVERIFY(!SettleRepairOrder(db, kOrder, "", discount));
        QVERIFY(!SettleRepairOrder(db, kOrder, "现金", discount));
        QCOMPARE(recorder.texts(), (QStringList{"收款方式不能为空！", message}));
        QCOMPARE(receipts(db), 0);
        QCOMPARE(db.scalar("select zt from wxhz where dh = :dh", {{"dh", kOrder}}).toString(), QString("已完工"));
        QCOMPARE(RepairSettlementReceived(300, discount), 300.0);
    }

    // Pasting into the amounts of another window follows the same rule: the reception's estimate.
    void pasteIntoReceptionEstimate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("pasted negative") << "Ctrl+V" << "-5" << "请输入数字！" << "0";
        QTest::newRow("pasted 1e300") << "Shift+Insert" << "1e300" << "请输入数字！" << "0";
        QTest::newRow("pasted 1e13") << "Ctrl+V" << "10000000000000" << "金额超出范围！" << "0";
        QTest::newRow("dropped letters") << "drop" << "abc" << "请输入数字！" << "0";
        QTest::newRow("pasted amount") << "Ctrl+V" << "1500.5" << "" << "1500.5";
    }
    void pasteIntoReceptionEstimate()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TestAccountSet set;
        LoadSystemSettings();
        MessageRecorder recorder;
        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        QVERIFY(w->startNewOrder());
        w->show();
        QVERIFY(activate(w));
        auto* estimate = w->findChild<QLineEdit*>("DBEditEh20");
        QVERIFY(estimate);
        ForeignText::putOver(estimate, ForeignText::wayNamed(how), text);
        QCOMPARE(recorder.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(estimate->text(), shown);
        press(Qt::Key_Return);
        QCOMPARE(w->config().header->str("je"), shown);
        w->hide();
    }
};

LC_TEST(DiscountRangeOnScreenTest)
#include "DiscountRangeOnScreenTest.moc"

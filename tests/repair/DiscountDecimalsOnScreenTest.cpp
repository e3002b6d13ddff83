#include "ForeignText.h"
#include "KeyScript.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

LC_BOTH_BACKENDS

using namespace KeyScript;

// A settlement's discount finer than an amount holds ("1.1234567"), typed by keys, is refused as
// its seventh decimal is typed: said, and the discount typed up to it stands and is what 确定
// settles. Pasted whole it is refused whole and the discount that stood is kept; set by the
// program it is refused by the settlement itself. It is never settled as no discount.
namespace {
const char* kOrder = "QX2026120001";

} // namespace

class DiscountDecimalsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void sevenDecimals_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("messages");  // as the discount is given, then on 确定
        QTest::addColumn<QString>("discount");      // the discount shown after it is given
        QTest::addColumn<QString>("received");      // the received amount shown with it
        QTest::addColumn<double>("booked");         // je of the receipt; -1: nothing settled
        QTest::addColumn<double>("granted");        // xszr of the receipt
        const QString finer = "'1.1234567'的小数位数不能超过6位！";
        QTest::newRow("typed") << "typed" << QStringList{finer, "结算完成！"} << "1.123456" << "298.876544"
                               << 298.876544 << 1.123456;
        QTest::newRow("pasted") << "Ctrl+V" << QStringList{finer, "结算完成！"} << "0.00" << "300.00" << 300.0 << 0.0;
        QTest::newRow("set") << "set" << QStringList{finer} << "1.1234567" << "300.00" << -1.0 << 0.0;
    }
    void sevenDecimals()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, messages);
        QFETCH(QString, discount);
        QFETCH(QString, received);
        QFETCH(double, booked);
        QFETCH(double, granted);
        TestAccountSet set;
        Database& db = set.db();
        LoadSystemSettings();
        RepairFixture::addFinishedOrder(db);
        MessageRecorder recorder;
        auto* js = WindowRegistry::instance<Tfrm_wxjs>();
        js->setOrder(kOrder, RepairState::finished());
        js->show();
        QVERIFY(activate(js));
        QCOMPARE(js->Edit5->text(), QString("300.00"));

        // Enter from the account into the discount, the discount given, Enter to 确定 and Enter on it.
        QCOMPARE(focusName(), QString("ComboBox1"));
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QString("Edit4"));
        ForeignText::putOver(js->Edit4, ForeignText::wayNamed(how), "1.1234567");
        QCOMPARE(js->Edit4->text(), discount);
        QCOMPARE(js->Edit6->text(), received);
        js->Edit4->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QString("BitBtn1"));
        press(Qt::Key_Return);

        QCOMPARE(recorder.texts(), messages);
        const QVariantMap order{{"dh", kOrder}};
        if (booked < 0) {
            QVERIFY(js->isVisible());
            QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '26'").toInt(), 0);
            QCOMPARE(db.scalar("select zt from wxhz where dh = :dh", order).toString(), QString("已完工"));
        } else {
            QVERIFY(!js->isVisible());
            QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '26'").toInt(), 1);
            QCOMPARE(db.scalar("select je from ywhz where djlx = '26'").toDouble(), booked);
            QCOMPARE(db.scalar("select xszr from ywhz where djlx = '26'").toDouble(), granted);
            QCOMPARE(db.scalar("select zt from wxhz where dh = :dh", order).toString(), QString("已结算"));
        }
        js->hide();
    }
};

LC_TEST(DiscountDecimalsOnScreenTest)
#include "DiscountDecimalsOnScreenTest.moc"

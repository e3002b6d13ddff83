#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "GlobalState.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairFixture.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_clzl.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlbcx.h"
#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace KeyScript;

// Dates that the user leaves empty stay empty, by keys as a clerk types them: a vehicle's dates
// passed by Enter are stored empty, a date that stands can be emptied, and a date typed into an
// empty field is the date typed.
namespace {
const QStringList kVehicleDates = {"ccrq", "gmrq", "sr", "nsrq", "jsrq", "bxksrq", "bxjsrq", "djrq"};

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The vehicle's dates as stored, "" for none.
QStringList storedDates(Database& db, const QString& code)
{
    QStringList dates;
    for (const QString& field : kVehicleDates)
        dates << db.scalar(QStringLiteral("select %1 from clda where bh = :bh").arg(field), {{"bh", code}})
                     .toString()
                     .left(10);
    return dates;
}

// Empties the focused date as a clerk does: all of it selected, then Delete.
void emptyFocusedDate()
{
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
}
} // namespace

class EmptyDatesOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup()
    {
        WindowRegistry::destroyAll();
        G.PickTarget.clear();
    }

    // A new vehicle typed in and passed through by Enter: its dates are stored as the clerk left
    // them, the birthday as typed into its empty field.
    void newVehicleKeepsItsDates_data()
    {
        QTest::addColumn<QString>("birthday");  // keys typed into 车主生日
        QTest::addColumn<QString>("stored");
        QTest::newRow("passed by Enter") << "" << "";
        QTest::newRow("typed") << "19800512" << "1980-05-12";
        QTest::newRow("typed with dashes") << "1980-05-12" << "1980-05-12";
        QTest::newRow("typed with points") << "1980.5.12" << "1980-05-12";
        // The year of two digits closed by "/" is 1990, not the digits "9001" run into the year.
        QTest::newRow("two-digit year with slashes") << "90/01/13" << "1990-01-13";
        QTest::newRow("two-digit year of this century") << "05-3-1" << "2005-03-01";
    }
    void newVehicleKeepsItsDates()
    {
        QFETCH(QString, birthday);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithCatalogues);
        MessageRecorder messages;
        G.PartnerKind = 3;
        auto* l = WindowRegistry::instance<Tfrm_clda>();
        QString shownBirthday = "-";
        const auto drive = [&](QDialog* d) {
            QVERIFY(activate(d));
            if (d == l) {
                click(l->ToolButton1);  // 新增
                click(l->ToolButton6);  // 退出
                return;
            }
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            QVERIFY(e);
            for (const QString& t : QStringList{"C9", "沪E66", "1200", "速腾", "朗逸", "蓝", "", "", "", "张先生", "", "",
                                                "", "", "", "", "李梅", "", "平安", "LVIN9"}) {
                if (!t.isEmpty())
                    type(t);
                press(Qt::Key_Return);
            }
            QCOMPARE(focused(), static_cast<QWidget*>(e->srEdit));
            if (!birthday.isEmpty())
                type(birthday);
            for (int i = 0; i < 7; ++i)  // the dates and 备注
                press(Qt::Key_Return);
            shownBirthday = e->srEdit->text().trimmed();
            QCOMPARE(focused(), static_cast<QWidget*>(e->BitBtn1));
            press(Qt::Key_Return);  // 保存
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        l->showModal();
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(shownBirthday, stored);
        QStringList expected(kVehicleDates.size(), QString());
        expected[kVehicleDates.indexOf("sr")] = stored;
        QCOMPARE(storedDates(db, "C9"), expected);
        QCOMPARE(db.scalar("select vin from clda where bh = 'C9'").toString(), QString("LVIN9"));
    }

    // A stored date emptied in the editor is stored empty; the others stay.
    void storedVehicleDateEmptied()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wldw (bh, mc) values ('P1', '车主甲')");
        db.exec("insert into clda (bh, cph, lc, wlid, wldw, sr, nsrq) values ('C1', '沪A1', 100, 'P1', '车主甲', "
                "'1980-05-12', '2026-06-01')");
        MessageRecorder messages;
        auto* l = WindowRegistry::instance<Tfrm_clda>();
        QString shown = "-";
        const auto drive = [&](QDialog* d) {
            QVERIFY(activate(d));
            if (d == l) {
                QVERIFY(l->dataSet->locate("bh", "C1"));
                click(l->ToolButton3);  // 修改
                click(l->ToolButton6);  // 退出
                return;
            }
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            QVERIFY(e);
            QCOMPARE(e->srEdit->text(), QString("1980-05-12"));
            e->srEdit->setFocus();
            emptyFocusedDate();
            press(Qt::Key_Return);
            shown = e->srEdit->text().trimmed();
            click(e->BitBtn1);  // 保存
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        l->showModal();
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(shown, QString());
        QStringList expected(kVehicleDates.size(), QString());
        expected[kVehicleDates.indexOf("nsrq")] = "2026-06-01";
        QCOMPARE(storedDates(db, "C1"), expected);
    }

    // Emptying by keys across the date fields of a few windows: the vehicle's dates and the
    // reception's dates may be empty, and the reception refuses to save without its date; a query
    // dialog's period always has its dates, and keeps the one that stood.
    void emptyingAcrossWindows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");  // the text after the keys
        QTest::addColumn<QString>("value");  // the header's value after the keys
        QTest::newRow("reception due date") << "DBDateTimeEditEh2" << "" << "";
        QTest::newRow("reception date") << "DBDateTimeEditEh1" << "" << "";
        QTest::newRow("query dialog's period") << "query" << "2026-12-01" << "-";
    }
    void emptyingAcrossWindows()
    {
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        TestAccountSet set;
        LoadSystemSettings();
        MessageRecorder messages;
        if (field == QLatin1String("query")) {
            auto* q = WindowRegistry::instance<Tfrm_jcdlbcx>();
            q->show();
            QVERIFY(activate(q));
            q->DBDateTimeEditEh1->setDate(QDate(2026, 12, 1));
            q->DBDateTimeEditEh1->setFocus();
            emptyFocusedDate();
            press(Qt::Key_Tab);
            QCOMPARE(q->DBDateTimeEditEh1->text(), shown);
            QCOMPARE(q->DBDateTimeEditEh1->date(), QDate(2026, 12, 1));
            q->hide();
            return;
        }
        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        QVERIFY(w->startNewOrder());
        w->show();
        QVERIFY(activate(w));
        auto* date = w->findChild<DBDateEdit*>(field);
        QVERIFY(date);
        QVERIFY(!date->isEmpty());
        date->setFocus();
        emptyFocusedDate();
        QCOMPARE(date->text().trimmed(), shown);
        QCOMPARE(w->config().header->str(date->link()->dataField()), value);
        QVERIFY(w->config().header->value(date->link()->dataField()).isNull());

        // A date typed into the emptied field is the date typed.
        type("20261220");
        press(Qt::Key_Return);
        QCOMPARE(w->config().header->str(date->link()->dataField()).left(10), QString("2026-12-20"));
        QCOMPARE(messages.texts(), QStringList{});
        w->hide();
    }

    // The reception refuses to save an order whose date was emptied.
    void receptionWithoutDateRefused()
    {
        TestAccountSet set;
        LoadSystemSettings();
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        QVERIFY(w->startNewOrder());
        w->show();
        QVERIFY(activate(w));
        w->findChild<QWidget*>("DBDateTimeEditEh1")->setFocus();
        emptyFocusedDate();
        click(w->ToolButton4);  // 保存
        QCOMPARE(messages.texts(), QStringList{"登记日期不能为空！"});
        QCOMPARE(set.db().scalar("select count(*) from wxhz").toInt(), 0);
        w->hide();
    }
};

LC_TEST(EmptyDatesOnScreenTest)
#include "EmptyDatesOnScreenTest.moc"

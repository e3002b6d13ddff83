/*
 * Drives Tfrm_login2 directly, without the dialogs that come before it in the login chain, and
 * checks what a login puts into G and the main window. The tests first add operators to a
 * TestAccountSet, then show the dialog, and mostly go through tryLogin, which fills the fields,
 * presses BitBtn1 and returns the messages with the outcome. The outcome travels through the
 * shared G.LoginResult. A TestAccountSet starts with operator 001 in G, so 001 after an attempt
 * means that the earlier session stayed.
 */
#include "GlobalState.h"
#include "Tdm.h"
#include "TestOperators.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login2.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <memory>

LC_BOTH_BACKENDS

namespace {
struct Attempt {
    QStringList messages;
    bool loggedIn = false;
};

Attempt tryLogin(Tfrm_login2& login, const QString& name, const QString& password, const QDate& date)
{
    // Lives for this call alone, so the texts returned belong to this attempt and not to an
    // earlier one.
    MessageRecorder recorder;
    // Cleared first, because a "1" left by an earlier login would make a refused attempt look
    // successful.
    G.LoginResult = "0";
    // Sets the text without choosing an entry, so names that are not in the list can be tried as
    // well.
    login.ComboBox1->setEditText(name);
    login.Edit1->setText(password);
    login.DateTimePicker1->setDate(date);
    login.BitBtn1Click();
    return {recorder.texts(), G.LoginResult == "1"};
}
} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and each data row, so the requirement is
    // checked for every case.
    void init() { LC_REQUIRE_BACKEND(); }

    void nameAndPassword_data()
    {
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");  // empty: logged in
        QTest::newRow("matches") << "abc" << "张会计" << "abc" << "";
        // 张会 is the beginning of 张会计, so this row rules out a match on part of a name.
        QTest::newRow("unknown name") << "abc" << "张会" << "abc" << "用户帐号错误!";
        QTest::newRow("name with blanks around") << "abc" << "  张会计 " << "abc" << "";
        QTest::newRow("wrong password") << "abc" << "张会计" << "abd" << "密码错误!";
        QTest::newRow("letter case counts") << "abc" << "张会计" << "ABC" << "密码错误!";
        // Blanks at the ends are dropped on both sides: "abc  " in storage matches a typed "abc",
        // and in the next row a typed " abc " matches a stored "abc".
        QTest::newRow("stored with blanks, typed without") << "abc  " << "张会计" << "abc" << "";
        QTest::newRow("typed with blanks") << "abc" << "张会计" << " abc " << "";
        QTest::newRow("empty matches empty") << "" << "张会计" << "" << "";
        QTest::newRow("empty is not any password") << "" << "张会计" << "x" << "密码错误!";
    }
    void nameAndPassword()
    {
        QFETCH(QString, storedPassword);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestAccountSet set;
        TestOperators::add(set.db(), "002", "张会计", storedPassword);
        Tfrm_login2 login;
        login.show();
        QVERIFY(login.ComboBox1->findText("张会计") >= 0);
        const Attempt a = tryLogin(login, name, password, QDate(2026, 12, 15));
        // An empty message stands for success, so it has to become an empty list and not a list
        // holding one empty text.
        QCOMPARE(a.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(a.loggedIn, message.isEmpty());
        QCOMPARE(G.LoginUserId, message.isEmpty() ? QString("002") : QString("001"));
        // The password is stored as a hash only (a salted hash may hold any short text by chance, so
        // the test asks for the hash's form, not for the password's absence from it).
        const QString stored = set.db().scalar("select password from users where bm = '002'").toString();
        // Rows whose trimmed password is empty are exempt from both checks, which leaves open how
        // an empty password is stored.
        QVERIFY(stored.startsWith("$argon2") || storedPassword.trimmed().isEmpty());
        QVERIFY(stored != storedPassword.trimmed() || storedPassword.trimmed().isEmpty());
    }

    void sameNameTriesEachOperatorOfIt()
    {
        TestAccountSet set;
        TestOperators::add(set.db(), "002", "收银员", "one");
        TestOperators::add(set.db(), "003", "收银员", "two");
        Tfrm_login2 login;
        login.show();
        // The password belongs to 003 only, so stopping at 002, the other operator of that name,
        // would refuse this login.
        QVERIFY(tryLogin(login, "收银员", "two", QDate(2026, 12, 15)).loggedIn);
        QCOMPARE(G.LoginUserId, QString("003"));
    }

    void workingDateAgainstTheOpeningDate()
    {
        TestAccountSet set;
        // A day inside the month, so that the opening date and the start of the period can be told
        // apart below.
        set.db().exec("update xtpz set kzrq = '2026-03-10'");
        set.db().exec("update pospz set wldw = '零售客户'");
        TestOperators::add(set.db(), "002", "张会计", "pw");
        // Takes a right away from 002, which makes the menu item N33 the sign of whether rights
        // were applied: enabled before the login, disabled after it.
        TestOperators::setRights(set.db(), "002", "0101=0");
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        // The session before: another set's values, all of which must survive a refused date.
        G.OpeningDate = "2020-01-01";
        G.PosCustomerName = "旧客户";
        G.WorkDate = "2026-12-15";
        const GlobalState before = G;

        Tfrm_login2 login;
        login.show();
        // The set's own opening date decides: the settings are loaded before the date is checked.
        Attempt a = tryLogin(login, "张会计", "pw", QDate(2026, 3, 9));
        // 2026-03-09 lies after the old session's opening date 2020-01-01 but one day before this
        // set's 2026-03-10, so only a check against the set being entered refuses it.
        QCOMPARE(a.messages, QStringList{"登陆日期不能小于开帐日期!"});
        QVERIFY(!a.loggedIn);
        QCOMPARE(G.LoginUserId, before.LoginUserId);
        QCOMPARE(G.LoginUserName, before.LoginUserName);
        QCOMPARE(G.OpeningDate, before.OpeningDate);
        QCOMPARE(G.WorkDate, before.WorkDate);
        QCOMPARE(G.PosCustomerName, before.PosCustomerName);
        QVERIFY(main->item("N33")->isEnabled());  // rights not applied
        QCOMPARE(main->statusText(2), QString());

        // Another date, no password typed again; the opening date itself is accepted.
        login.DateTimePicker1->setDate(QDate(2026, 3, 10));
        // The button is pressed without tryLogin, which would fill in the password again and hide
        // whether the dialog had kept it.
        MessageRecorder recorder;
        login.BitBtn1Click();
        QVERIFY(recorder.texts().isEmpty());
        QCOMPARE(G.LoginResult, QString("1"));
        QCOMPARE(G.LoginUserId, QString("002"));
        QCOMPARE(G.LoginUserName, QString("张会计"));
        QCOMPARE(G.OpeningDate, QString("2026-03-10"));
        QCOMPARE(G.WorkDate, QString("2026-03-10"));
        // The period is the whole calendar month: it starts on 1 March although the set opens on
        // the 10th.
        QCOMPARE(G.PeriodStart, QDate(2026, 3, 1));
        QCOMPARE(G.PeriodEnd, QDate(2026, 3, 31));
        QCOMPARE(G.PosCustomerName, QString("零售客户"));
        QVERIFY(!main->item("N33")->isEnabled());
        QCOMPARE(main->statusText(2), QString("张会计"));
        QCOMPARE(main->statusText(4), QString("2026-03-10"));
        QCOMPARE(main->statusText(6), QString("测试汽修厂"));
        QCOMPARE(dm->ado_login->field("bm").asString(), QString("002"));
    }

    void confirmingAnOperatorStartsNoWork()
    {
        TestAccountSet set;
        TestOperators::add(set.db(), "002", "张会计", "pw");
        TestOperators::setRights(set.db(), "002", "0101=0");
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        const GlobalState before = G;
        Tfrm_login2 login(nullptr, Tfrm_login2::Purpose::ConfirmOperator);
        login.show();
        QVERIFY(!tryLogin(login, "张会计", "bad", QDate(2026, 12, 15)).loggedIn);
        // The login succeeds, yet the date 2020-01-01 does not reach WorkDate, the session's
        // operator stays and the withdrawn right of 002 leaves N33 enabled.
        QVERIFY(tryLogin(login, "张会计", "pw", QDate(2020, 1, 1)).loggedIn);
        QCOMPARE(G.LoginUserId, before.LoginUserId);
        QCOMPARE(G.WorkDate, before.WorkDate);
        QVERIFY(main->item("N33")->isEnabled());
    }

    void cancelKeepsTheCallersResult()
    {
        TestAccountSet set;
        // Set before the dialog opens, so that a "1" afterwards could only come from a login that
        // went through.
        G.LoginResult = "0";
        Tfrm_login2 login;
        login.show();
        login.BitBtn2Click();
        QCOMPARE(G.LoginResult, QString("0"));
        QCOMPARE(G.LoginUserId, QString("001"));
    }
};

LC_TEST(LoginTest)
#include "LoginTest.moc"

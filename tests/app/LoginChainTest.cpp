/*
 * Runs the login chain of the main window through Timer1Timer, N94Click and N93Click, with
 * scripted answers in place of a person. Each test fills a Person with a callback per dialog class
 * and hands it to a ModalDriver, which calls it for the dialogs shown and keeps their class names
 * in shown(). A callback presses the dialog's own buttons and returns a result. What the chain
 * left behind is then read from G, from dm->ADOConnection1 and from the main window's status texts
 * and closed signal. The driver has to stand before the command is called, since the command
 * returns only after the chain has ended.
 */
#include "AppPaths.h"
#include "GlobalState.h"
#include "Tdm.h"
#include "TestOperators.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login.h"
#include "Tfrm_login1.h"
#include "Tfrm_login2.h"
#include "Tfrm_login3.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>

namespace {
// Answers the dialogs of the login chain by class, as a person would.
struct Person {
    // This step has a default answer, so a test about the later dialogs need not script the
    // connection.
    std::function<int(Tfrm_login*)> server = [](Tfrm_login* w) {
        w->BitBtn1Click();  // the defaults: "#local#"
        return w->result();
    };
    // These three may stay empty: operator() then answers 0, the value of QDialog::Rejected, so an
    // unscripted step counts as cancelled.
    std::function<int(Tfrm_login1*)> manager;
    std::function<int(Tfrm_login2*)> login;
    std::function<int(Tfrm_login3*)> create;

    int operator()(QDialog* d) const
    {
        // qobject_cast gives null for a dialog of another class, so control falls through to the
        // branch that fits.
        if (auto* w = qobject_cast<Tfrm_login*>(d))
            return server(w);
        if (auto* w = qobject_cast<Tfrm_login1*>(d))
            return manager ? manager(w) : 0;
        if (auto* w = qobject_cast<Tfrm_login2*>(d))
            return login ? login(w) : 0;
        if (auto* w = qobject_cast<Tfrm_login3*>(d))
            return create ? create(w) : 0;
        return 0;
    }
};

std::function<int(Tfrm_login2*)> logIn(const QString& name, const QString& password, const QDate& date)
{
    // Captures by value, because the function runs later, when the dialog is up, and the
    // references passed in may be gone by then.
    return [=](Tfrm_login2* w) { return TestOperators::answerLogin(w, name, password, date); };
}

// Opens the current row of the manager; returns the manager's result.
int openCurrent(Tfrm_login1* w)
{
    // The login dialog runs inside this call, so the result read next already tells whether that
    // login went through.
    w->BitBtn1Click();
    return w->result();
}

// A program just started: nothing set, no account set open.
void freshStart()
{
    // Has to come after the TestAccountSet, which leaves a session in G and an open connection;
    // otherwise the chain would start with that session in place.
    resetGlobalState();
    dm->ADOConnection1->close();
}
} // namespace

class LoginChainTest : public QObject {
    Q_OBJECT
private slots:
    void cancelledStepEndsTheProgram_data()
    {
        QTest::addColumn<bool>("cancelServer");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("server connection cancelled") << true << QStringList{"Tfrm_login"};
        // Accepts the connection through Person's default, so the chain gets one dialog further
        // and stops at the manager.
        QTest::newRow("account-set manager cancelled") << false << QStringList{"Tfrm_login", "Tfrm_login1"};
    }
    void cancelledStepEndsTheProgram()
    {
        QFETCH(bool, cancelServer);
        QFETCH(QStringList, shown);
        TestAccountSet set;
        freshStart();
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        QSignalSpy closed(main, &Tfrm_main::closed);
        Person person;
        if (cancelServer)
            person.server = [](Tfrm_login* w) {
                w->BitBtn2Click();
                return w->result();
            };
        // Set for both rows but reached only when the connection is accepted; in the first row
        // shown() proves that the manager did not open.
        person.manager = [](Tfrm_login1* w) {
            w->BitBtn2Click();
            return w->result();
        };
        ModalDriver driver(person);
        main->Timer1Timer();
        QCOMPARE(driver.shown(), shown);
        QCOMPARE(closed.count(), 1);
        QVERIFY(messages.texts().isEmpty());  // ends without asking
        QCOMPARE(G.LoginResult, QString("0"));
        // A cancelled connection writes nothing into the configuration file.
        QCOMPARE(QFile::exists(AppPaths::iniFile()), !cancelServer);
    }

    void chainReachesTheMainWindow()
    {
        TestAccountSet set;
        freshStart();
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        QSignalSpy closed(main, &Tfrm_main::closed);
        Person person;
        person.manager = [](Tfrm_login1* w) {
            // First use: the register with the demo set, which is the current row.
            if (w->registerQuery()->recordCount() != 1 || w->registerQuery()->str("code") != "quarn_qxqp")
                return 0;
            return openCurrent(w);
        };
        int loginAttempts = 0;
        person.login = [&](Tfrm_login2* w) {
            // The defaults: the demo set's administrator, an empty password; a date before the
            // set's opening date is refused first.
            if (w->ComboBox1->currentText() != "系统管理员" || !w->Edit1->text().isEmpty())
                return 0;
            // Counts showings of the dialog, not presses of the button: both dates are tried in
            // one showing, so 1 is expected although BitBtn1Click runs twice.
            ++loginAttempts;
            // One day before the opening date 2026-01-01, the nearest date that must be refused;
            // the second try uses the opening date itself, the earliest one accepted.
            w->DateTimePicker1->setDate(QDate(2025, 12, 31));
            w->BitBtn1Click();
            if (w->result() == QDialog::Accepted)
                return 1;
            w->DateTimePicker1->setDate(QDate(2026, 1, 1));
            w->BitBtn1Click();
            return w->result();
        };
        ModalDriver driver(person);
        main->Timer1Timer();

        QCOMPARE(driver.shown(), (QStringList{"Tfrm_login", "Tfrm_login1", "Tfrm_login2"}));
        QCOMPARE(messages.texts(), QStringList{"登陆日期不能小于开帐日期!"});
        QCOMPARE(loginAttempts, 1);
        QCOMPARE(closed.count(), 0);
        QCOMPARE(G.LoginResult, QString("1"));
        QCOMPARE(G.ConnectionPrefix, "sqlite:" + AppPaths::dataDir() + "/");
        QCOMPARE(G.AccountSetCode, QString("quarn_qxqp"));
        QCOMPARE(G.AccountSetName, QString("演示帐套"));
        QCOMPARE(G.LoginUserId, QString("001"));
        QCOMPARE(G.LoginUserName, QString("系统管理员"));
        QCOMPARE(G.WorkDate, QString("2026-01-01"));
        QCOMPARE(G.OpeningDate, QString("2026-01-01"));
        // The connection text is the prefix followed directly by the set's code, so the prefix has
        // to bring its own closing slash.
        QCOMPARE(dm->ADOConnection1->connectionText(), G.ConnectionPrefix + "quarn_qxqp");
        QCOMPARE(main->statusText(2), QString("系统管理员"));
        QCOMPARE(main->statusText(4), QString("2026-01-01"));
        QVERIFY(!main->statusText(6).isEmpty());

        // Now closing asks; No keeps the program running.
        messages.clear();
        main->close();
        QCOMPARE(messages.texts(), QStringList{"是否确认退出！"});
        QCOMPARE(messages.boxes().first().caption, QString("提示"));
        QCOMPARE(messages.boxes().first().defaultAnswer, Messages::Answer::No);
        QCOMPARE(closed.count(), 0);
        // With nothing queued the recorder gave the preselected No, which kept the program open;
        // the queued Yes is used up by the next question.
        messages.queue(Messages::Answer::Yes);
        main->close();
        QCOMPARE(closed.count(), 1);
    }

    void refusedLoginKeepsTheManagerAndTheSession()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        QSignalSpy closed(main, &Tfrm_main::closed);
        // A session on the test set, with the register holding the demo set and a second set.
        dm->ADOConnection2->open(G.ConnectionPrefix + "master", Database::OpenMode::Create);
        // Marks the test set: the query for 002 near the end shows which set ADOConnection1 reads,
        // not merely that it is open.
        TestOperators::add(set.db(), "002", "张会计", "pw");
        const QString sessionConnection = dm->ADOConnection1->connectionText();
        // A copy of the whole state, so the later checks compare with the values from before the
        // command.
        const GlobalState session = G;

        Person person;
        int managerRounds = 0;
        person.manager = [&](Tfrm_login1* w) {
            // Open the demo set, whose login is refused and then cancelled: the manager stays.
            w->BitBtn1Click();
            // One round means that the refused login came back to the same manager dialog instead
            // of opening a second one.
            ++managerRounds;
            if (w->result() == QDialog::Accepted)
                return 1;
            w->BitBtn2Click();
            return w->result();
        };
        person.login = [](Tfrm_login2* w) {
            TestOperators::answerLogin(w, "系统管理员", "wrong", QDate(2026, 6, 1));
            // Gives 0 whatever answerLogin reported, like a person who gives up after the refusal.
            return 0;
        };
        ModalDriver driver(person);
        main->N94Click();  // 更换账套

        QCOMPARE(managerRounds, 1);
        QCOMPARE(messages.texts(), QStringList{"密码错误!"});
        // Unlike the session fields compared next, LoginResult does change: it records the
        // abandoned attempt.
        QCOMPARE(G.LoginResult, QString("0"));
        QCOMPARE(G.AccountSetCode, session.AccountSetCode);
        QCOMPARE(G.LoginUserId, session.LoginUserId);
        QCOMPARE(G.WorkDate, session.WorkDate);
        QCOMPARE(G.OpeningDate, session.OpeningDate);
        QCOMPARE(dm->ADOConnection1->connectionText(), sessionConnection);
        QVERIFY(dm->ADOConnection1->isOpen());
        QCOMPARE(dm->ADOConnection1->scalar("select name from users where bm = '002'").toString(), QString("张会计"));
        // After a cancelled change the program closes without asking.
        messages.clear();
        main->close();
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(closed.count(), 1);
    }

    void changeOfAccountSetAndOfOperator()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        dm->ADOConnection2->open(G.ConnectionPrefix + "master", Database::OpenMode::Create);
        {
            // Each driver lives in a block of its own, so it is gone before the next one is built
            // with other answers.
            Person person;
            person.manager = openCurrent;
            person.login = logIn("系统管理员", "", QDate(2026, 2, 3));
            ModalDriver driver(person);
            main->N94Click();
        }
        QCOMPARE(G.LoginResult, QString("1"));
        QCOMPARE(G.AccountSetCode, QString("quarn_qxqp"));
        QCOMPARE(G.WorkDate, QString("2026-02-03"));

        // Written through ADOConnection1 because that is now the demo set, against which N93Click
        // checks the operator.
        TestOperators::add(*dm->ADOConnection1, "005", "王出纳", "cash");
        {
            // Only the login is scripted: a change of operator stays within the open set and needs
            // no answer from the manager.
            ModalDriver driver(Person{.login = logIn("王出纳", "cash", QDate(2026, 2, 4))});
            main->N93Click();  // 更换操作员
        }
        QCOMPARE(G.LoginUserId, QString("005"));
        QCOMPARE(main->statusText(2), QString("王出纳"));
        {
            ModalDriver driver([](QDialog*) { return 0; });
            main->N93Click();  // cancelled: the operator stays
        }
        QCOMPARE(G.LoginUserId, QString("005"));
        // 0 although operator 005 is still in G: LoginResult holds the outcome of the last
        // attempt, not whether somebody is logged in.
        QCOMPARE(G.LoginResult, QString("0"));
    }
};

LC_TEST(LoginChainTest)
#include "LoginChainTest.moc"

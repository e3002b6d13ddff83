/*
 * Checks that an operator's stored rights decide which menu items and buttons can be used after a
 * login. Each test writes rights rows into its own account set, logs the operator in through the
 * main window, and then looks at the state of the controls. The rows have to be stored before the
 * login, because the controls are compared right after it. Buttons join through RightTargets under
 * a rights code, either before the login or after it.
 */
#include "GlobalState.h"
#include "RightTargets.h"
#include "Rights.h"
#include "Tdm.h"
#include "TestOperators.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
// "a=1,b=0" -> {a: true, b: false}
QHash<QString, bool> parseStates(const QString& text)
{
    QHash<QString, bool> states;
    // Skipping empty parts turns "" into an empty hash, so a row with a blank column runs no
    // checks for it.
    for (const QString& part : text.split(',', Qt::SkipEmptyParts))
        states.insert(part.section('=', 0, 0), part.section('=', 1) == "1");
    return states;
}

// Logs the operator in through "更换操作员", as a person does.
void changeOperator(Tfrm_main* main, const QString& name)
{
    // The driver has to be in place before the click, since its callback answers the login dialog
    // that the click brings up.
    ModalDriver driver([&](QDialog* d) { return TestOperators::answerLogin(d, name, "", QDate(2026, 12, 15)); });
    main->N93Click();
    // A failed check returns only from this helper; the calling test still runs on.
    QCOMPARE(G.LoginResult, QString("1"));
}
} // namespace

class RightsApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void rightsOfTheOperator_data()
    {
        QTest::addColumn<QString>("previous");  // rows of the operator logged in before ("" = nobody before)
        QTest::addColumn<QString>("rows");      // rows of the operator under test
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("hasRight");
        QTest::addColumn<QString>("enabled");    // target=1|0; "audit1"/"audit2" are a list's two buttons
        QTest::addColumn<QString>("available");  // menu item=1|0: the item acts from menu and shortcut

        QTest::newRow("granted") << "" << "0101=1" << "0101" << true << "N33=1" << "N33=1";
        QTest::newRow("not granted") << "" << "0101=0" << "0101" << false << "N33=0" << "N33=0";
        QTest::newRow("null") << "" << "0101=null" << "0101" << false << "N33=0" << "N33=0";
        // With no row, HasRight says false yet the item stays enabled: only a stored row that does
        // not grant the right disables a control.
        QTest::newRow("no row") << "" << "" << "0101" << false << "N33=1" << "N33=1";
        // N33=1 would also hold if the padded code were not matched; hasRight being true is what
        // proves the match.
        QTest::newRow("code stored with blanks") << "" << "0101  =1" << "0101" << true << "N33=1" << "N33=1";
        QTest::newRow("code governing two buttons") << "" << "010105=0" << "010105" << false << "audit1=0,audit2=0"
                                                    << "";
        QTest::newRow("report item and its copy") << "" << "0106=0" << "0106" << false << "N48=0,N137=0"
                                                  << "N48=0,N137=0";
        // N33 keeps its own enabled state of 1, but N1 above it is disabled, so it cannot be
        // reached.
        QTest::newRow("level 1 disables its menu") << "" << "01=0,0101=1" << "0101" << true << "N1=0,N33=1"
                                                   << "N33=0,N2=0,N5=1";
        // The first operator's 0101=0 disables N33; the second has no rows, so the login must
        // enable it again.
        QTest::newRow("nothing carried over: menu item") << "0101=0" << "" << "0101" << false << "N33=1" << "N33=1";
        QTest::newRow("nothing carried over: buttons") << "010105=0" << "" << "010105" << false
                                                       << "audit1=1,audit2=1" << "";
    }
    void rightsOfTheOperator()
    {
        QFETCH(QString, previous);
        QFETCH(QString, rows);
        QFETCH(QString, code);
        QFETCH(bool, hasRight);
        QFETCH(QString, enabled);
        QFETCH(QString, available);

        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        // A purchase-order list's audit buttons: "审核" and "反审" share the code's last pair "05".
        QWidget list;
        QToolButton audit1(&list), audit2(&list);
        // Registered before any login, so the login itself has to update buttons that already
        // exist.
        RightTargets::add("010105", &audit1);
        RightTargets::add("010105", &audit2);

        TestOperators::add(set.db(), "002", "甲");
        TestOperators::add(set.db(), "003", "乙");
        TestOperators::setRights(set.db(), "002", previous);
        TestOperators::setRights(set.db(), "003", rows);
        // With no previous rows the first operator is created but never logs in.
        if (!previous.isEmpty())
            changeOperator(main, "甲");
        changeOperator(main, "乙");
        QCOMPARE(G.LoginUserId, QString("003"));

        QCOMPARE(HasRight(code, G.LoginUserId), hasRight);
        const QHash<QString, bool> expected = parseStates(enabled);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QObject* target = it.key() == "audit1" ? static_cast<QObject*>(&audit1)
                            : it.key() == "audit2" ? static_cast<QObject*>(&audit2)
                                                   : main->item(it.key());
            QVERIFY2(target, qPrintable(it.key()));
            // Read as a property because QObject, the common base of actions and buttons, has no
            // isEnabled().
            const bool isEnabled = target->property("enabled").toBool();
            QVERIFY2(isEnabled == it.value(), qPrintable(it.key()));
        }
        const QHash<QString, bool> reach = parseStates(available);
        for (auto it = reach.constBegin(); it != reach.constEnd(); ++it)
            QVERIFY2(main->itemAvailable(it.key()) == it.value(), qPrintable(it.key()));
    }

    void refusedShortcutShowsTheMessageAndOpensNothing()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        TestOperators::add(set.db(), "003", "乙");
        TestOperators::setRights(set.db(), "003", "08=0,0809=1");
        changeOperator(main, "乙");
        // Drops whatever the login showed, so the comparison below sees only the two calls under
        // test.
        messages.clear();
        // Counted after the login, so a difference can come only from the refused calls.
        const int logRows = set.db().scalar("select count(*) from sjlog").toInt();
        ModalDriver driver([](QDialog*) { return 0; });
        main->ShortcutClick("N95");  // 查看日志: its item is granted, the menu above it is not
        main->MenuClick("N95");
        QCOMPARE(messages.texts(), QStringList{"您没有此项权限！   "});
        QVERIFY(driver.shown().isEmpty());
        QCOMPARE(set.db().scalar("select count(*) from sjlog").toInt(), logRows);
    }

    // The buttons are created after the login, so RightTargets::add must apply the current
    // operator's rights itself. A new button starts enabled: the disabled one proves the rights
    // were applied, the other that a granted code is left alone.
    void windowMadeAfterTheLoginObeysTheRights()
    {
        TestAccountSet set;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        TestOperators::add(set.db(), "003", "乙");
        TestOperators::setRights(set.db(), "003", "010201=0,010202=1");
        changeOperator(main, "乙");
        QToolButton add, remove;
        RightTargets::add("010201", &add);
        RightTargets::add("010202", &remove);
        QVERIFY(!add.isEnabled());
        QVERIFY(remove.isEnabled());
    }
};

LC_TEST(RightsApplicationTest)
#include "RightsApplicationTest.moc"

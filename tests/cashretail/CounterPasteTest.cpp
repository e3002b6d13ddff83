#include "ForeignText.h"
#include "PosFixture.h"
#include "Tdm.h"
#include "KeyScript.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_deljl.h"
#include "Tfrm_lssk.h"
#include "WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>

// The number boxes of the counter's dialogs take from a paste or a drop only what their keys
// take: digits (and the point of an amount), within what the number may be. Anything else is
// refused with a message and the box keeps what stood.
class CounterPasteTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void pasteFollowsTheKeys_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tender pasted negative") << "Tfrm_lssk" << "Ctrl+V" << "-5" << "请输入数字！" << "";
        QTest::newRow("tender pasted 1e300") << "Tfrm_lssk" << "Shift+Insert" << "1e300" << "请输入数字！" << "";
        QTest::newRow("tender pasted 1e20") << "Tfrm_lssk" << "Ctrl+V" << "99999999999999999999" << "金额超出范围！" << "";
        QTest::newRow("tender dropped") << "Tfrm_lssk" << "drop" << "100.5" << "" << "100.5";
        QTest::newRow("tender pasted") << "Tfrm_lssk" << "Ctrl+V" << "100.5" << "" << "100.5";
        QTest::newRow("line pasted with a point") << "Tfrm_deljl" << "Ctrl+V" << "2.5" << "请输入数字！" << "";
        QTest::newRow("line dropped letters") << "Tfrm_deljl" << "drop" << "x2" << "请输入数字！" << "";
        QTest::newRow("line pasted") << "Tfrm_deljl" << "Shift+Insert" << "3" << "" << "3";
    }
    void pasteFollowsTheKeys()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        MessageRecorder messages;
        QWidget* w = WindowRegistry::window(dialog);
        w->show();
        QVERIFY(KeyScript::activate(w));
        auto* edit = w->findChild<QLineEdit*>("Edit1");
        QVERIFY(edit);
        ForeignText::putOver(edit, ForeignText::wayNamed(how), text);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(edit->text(), shown);
        w->hide();
    }

    // 找零 is the tender less the amount due, below zero while the tender is short; a short
    // tender pays nothing.
    void changeShowsAShortTender()
    {
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        Query header{dm->ADOConnection1};
        Query lines{dm->ADOConnection1};
        PosSession session{&header, &lines};
        session.startSale();
        QVERIFY(session.addGoods("A1").ok);  // 50.00 due
        auto* pay = qobject_cast<Tfrm_lssk*>(WindowRegistry::window("Tfrm_lssk"));
        pay->setSession(&session);
        pay->show();
        QVERIFY(KeyScript::activate(pay));
        const QList<std::pair<QString, QString>> typed{{"3", "-47.00"}, {"30", "-20.00"}, {"50", "0.00"}, {"60", "10.00"}};
        for (const auto& [tender, change] : typed) {
            pay->Edit1->selectAll();
            QTest::keyClicks(pay->Edit1, tender);
            QCOMPARE(pay->Label12->text(), change);
        }
        pay->Edit1->selectAll();
        QTest::keyClicks(pay->Edit1, "30");
        QTest::keyClick(pay->Edit1, Qt::Key_Return);
        QVERIFY(pay->isVisible());
        QCOMPARE(set.db().scalar("select count(*) from ywhz where djlx = '13'").toInt(), 0);
        pay->hide();
        pay->setSession(nullptr);
    }
};

LC_TEST(CounterPasteTest)
#include "CounterPasteTest.moc"

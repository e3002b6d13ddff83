#include "BoxKeys.h"
#include "DBControls.h"
#include "Desktop.h"
#include "Form.h"
#include "GlobalState.h"
#include "SeatProcess.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_clzl.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// The vehicle file on a desktop with a window manager, keys typed at the X server. A new vehicle
// whose owner another workstation (a process of its own) deleted meanwhile is refused at 保存,
// pressed by Enter; the keys typed at once behind the Enter that answers the refusal go into the
// field the clerk was typing in, not to 保存. "y" and Enter typed together on the editor's close
// question close the editor alone: the list behind it stays open.
namespace {

// The other workstation: "delete <code>" deletes that partner; the answer is how many are left.
QString otherSeat(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '));
    if (words.size() != 2 || words.at(0) != QLatin1String("delete"))
        return QStringLiteral("unknown command");
    Database& db = *dm->ADOConnection1;
    db.exec(QStringLiteral("delete from wldw where bh = :bh"), {{QStringLiteral("bh"), words.at(1)}});
    return db.scalar(QStringLiteral("select count(*) from wldw")).toString();
}

void addOwners(Database& db)
{
    db.exec("insert into wldw (bh, mc) values ('P1', '车主甲'), ('P2', '车主乙')");
    db.exec("insert into clda (bh, cph, lc, wlid, wldw) values ('C1', '沪A1', 100, 'P1', '车主甲')");
}

// The list shown modally in its own event loop, as the program shows it; `body` runs in it.
void inList(Tfrm_clda* list, const std::function<void()>& body)
{
    const Modal::Hook previous = Modal::setHook({});
    QTimer::singleShot(0, list, [&] {
        if (Desktop::waitForKeyboard(list))
            body();
        else
            qWarning("the list did not get the keyboard");
        list->done(0);
    });
    list->exec();
    Modal::setHook(previous);
}
} // namespace

class VehicleOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&otherSeat); }
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup()
    {
        WindowRegistry::destroyAll();
        G.PickTarget.clear();
        G.PartnerKind = 0;
    }

    void keysAfterRefusedSaveLandInTheField()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOwners(db);
        SeatProcess seat("VehicleOnDesktopTest", QTest::currentTestFunction());
        QVERIFY(seat.ready());
        BoxKeys boxes;
        boxes.queue("⏎abc");
        auto* list = WindowRegistry::instance<Tfrm_clda>();
        QString remark;
        bool editorOpen = false;
        QString seatSaid;
        Desktop::WhenActive editing("Tfrm_clzl", [&](QWidget* w) {
            auto* e = static_cast<Tfrm_clzl*>(w);
            e->codeEdit->setText("C2");
            e->nameEdit->setText("A2");
            e->lcEdit->setText("5");
            // The owner typed and taken by Enter, then gone: another workstation deletes it.
            e->wldwEdit->setFocus();
            e->wldwEdit->setText("车主乙");
            QTest::keyClick(e->wldwEdit, Qt::Key_Return);
            seatSaid = seat.ask("delete P2");
            e->remarkEdit->setFocus();
            // Enter from 备注 to 保存, and Enter on 保存.
            Desktop::type("⏎⏎");
            QTest::qWaitFor([&] { return e->remarkEdit->text() == "abc"; }, 5000);
            QTest::qWait(300);
            remark = e->remarkEdit->text();
            editorOpen = e->isVisible();
            e->done(0);
        });
        inList(list, [&] {
            list->ToolButton1Click();  // 新增
        });
        QCOMPARE(seatSaid, QString("1"));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains("已被其他工作站删除"), qPrintable(boxes.texts().first()));
        QCOMPARE(remark, QString("abc"));
        QVERIFY(editorOpen);
        QCOMPARE(db.scalar("select count(*) from clda").toInt(), 1);
    }

    // Round after round 保存 pressed by Enter is refused ("里程不能为空！"); what the keyboard types
    // right behind the Enter that answers it goes into 备注, where the clerk was typing.
    void keysAfterEmptyMileageRefusalLandInTheField()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOwners(db);
        BoxKeys boxes;
        auto* list = WindowRegistry::instance<Tfrm_clda>();
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        Desktop::WhenActive editing("Tfrm_clzl", [&](QWidget* w) {
            auto* e = static_cast<Tfrm_clzl*>(w);
            e->codeEdit->setText("C2");
            e->nameEdit->setText("A2");
            e->lcEdit->clear();
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                const QString word = QStringLiteral("r%1").arg(i);
                e->remarkEdit->clear();
                e->remarkEdit->setFocus();
                boxes.queue("⏎" + word);
                // Enter from 备注 to 保存, and Enter on 保存.
                Desktop::typeFromKeyboard("⏎⏎");
                QTest::qWaitFor([&] { return e->remarkEdit->text() == word; }, 5000);
                Desktop::keyboardDone();
                QTest::qWait(100);
                if (e->remarkEdit->text() != word || boxes.texts().size() != i + 1 || !e->isVisible())
                    wrong << QStringLiteral("round %1: 备注 \"%2\", boxes %3").arg(i).arg(e->remarkEdit->text()).arg(boxes.texts().size());
            }
            e->done(0);
        });
        inList(list, [&] {
            list->ToolButton1Click();  // 新增
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(boxes.texts().value(0), QString("里程不能为空！"));
        QCOMPARE(db.scalar("select count(*) from clda").toInt(), 1);
    }

    void letterAndEnterOnCloseQuestionCloseTheEditorAlone()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOwners(db);
        BoxKeys boxes;
        boxes.queue("y⏎");
        auto* list = WindowRegistry::instance<Tfrm_clda>();
        bool listOpen = false;
        bool editorOpen = true;
        Desktop::WhenActive editing("Tfrm_clzl", [&](QWidget* w) {
            static_cast<Tfrm_clzl*>(w)->codeEdit->setText("C2");
            Desktop::type("⎋");
        });
        inList(list, [&] {
            list->ToolButton1Click();  // 新增, closed by Esc and "y⏎"
            QTest::qWait(500);
            listOpen = list->isVisible();
            editorOpen = WindowRegistry::instance<Tfrm_clzl>()->isVisible();
        });
        QCOMPARE(boxes.texts(), QStringList{"是否停止新增并退出！"});
        QVERIFY(!editorOpen);
        QVERIFY(listOpen);
    }
};

LC_TEST(VehicleOnDesktopTest)
#include "VehicleOnDesktopTest.moc"

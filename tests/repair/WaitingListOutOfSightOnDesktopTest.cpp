#include "Desktop.h"
#include "DesktopBoxes.h"
#include "Grid.h"
#include "OutOfSight.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcdlb.h"
#include "WindowRegistry.h"

#include <QToolButton>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// 接车单列表's "是否确认转入车间！", whose 是 is marked (an Enter answers 是 and moves the order to
// the workshop), minimized through the window manager while keys are typed in the main window at a
// person's pace: the key that finds it out of sight brings it back and every key of that run is
// dropped, so no order moves; the question is up in its window brought back, and "n" typed 0.6 s
// after the last key answers it 否.
namespace {
const QString kOrder = QStringLiteral("QX2026120001");

void addWaitingOrders(Database& db)
{
    for (const char* dh : {"QX2026120001", "QX2026120002"})
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, je, cph) values (:dh, '99', '2026-12-10', :zt, 0, 0, '沪A12345')",
                {{"dh", dh}, {"zt", RepairState::waiting()}});
}

QString stateOf(Database& db, const QString& number)
{
    return db.scalar("select zt from wxhz where dh = :dh", {{"dh", number}}).toString().trimmed();
}
} // namespace

class WaitingListOutOfSightOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void moveQuestionTakesNoKeyOfTheRunThatBroughtItBack_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<KeyGaps>("gaps");
        for (const KeyRun& run : runsAtAPersonsPace())
            QTest::newRow(run.name) << run.keys << run.gaps;
    }
    void moveQuestionTakesNoKeyOfTheRunThatBroughtItBack()
    {
        QFETCH(QString, keys);
        QFETCH(KeyGaps, gaps);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
        addWaitingOrders(db);
        MainWindow main;
        RealBoxes boxes;
        auto* list = WindowRegistry::instance<Tfrm_jcdlb>();
        auto* move = list->findChild<QToolButton*>(QStringLiteral("ToolButton5"));
        QVERIFY(move);
        QuestionOutOfSight q;
        q.window = list;
        q.ask = [list, move, &db] {
            // The order that a round before moved waits again.
            if (stateOf(db, kOrder) != RepairState::waiting())
                db.exec("update wxhz set zt = :zt where dh = :dh", {{"zt", RepairState::waiting()}, {"dh", kOrder}});
            list->reload();
            list->config().header->locate("dh", kOrder);
            list->DBGridEh1->setFocus();
            QTest::mouseClick(move, Qt::LeftButton);  // 转入车间
        };
        q.outcome = [&db] {
            return QStringLiteral("%1 %2, %3 waiting")
                .arg(kOrder, stateOf(db, kOrder))
                .arg(db.scalar("select count(*) from wxhz where zt = :zt", {{"zt", RepairState::waiting()}}).toInt());
        };
        q.hideByMinimizing(&main.window);
        const QStringList wrong = q.rounds(keys, gaps);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(stateOf(db, kOrder), RepairState::waiting());
    }
};

LC_TEST(WaitingListOutOfSightOnDesktopTest)
#include "WaitingListOutOfSightOnDesktopTest.moc"

/*
 * Drives the checklist window on orders made for each case and compares what it shows, reports and
 * stores in qczk. The window is modal, so a test first hands its script to a ModalDriver and then
 * calls OpenChecklist; the script works the dialog during that call, and the final checks on the
 * stored rows follow once it returns. The second argument decides what is allowed: "jcd" may fill
 * and save, "cjwx" can only look at a checklist already stored.
 */
#include "DataSource.h"
#include "Query.h"
#include "DBControls.h"
#include "GlobalState.h"
#include "Tfrm_qczk.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QToolButton>
#include <memory>

LC_BOTH_BACKENDS

namespace {
void addOrder(Database& db, const QString& number)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt) values (:dh, '99', '2026-12-13', '待修')", {{"dh", number}});
}

int tickedCount(Database& db, const QString& number)
{
    QStringList sum;
    // The column names are digits and need the quotes: a bare 1011 would be read as a number.
    // Without coalesce a single null column would turn the whole sum null.
    for (const QString& c : Tfrm_qczk::tickColumns())
        sum << QString("coalesce(\"%1\", 0)").arg(c);
    return db.scalar("select " + sum.join(" + ") + " from qczk where dh = :dh", {{"dh", number}}).toInt();
}
} // namespace

class RepairChecklistTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // QtTest calls this after each test function and data row, failed ones too, so no registered
    // window is carried into the next case.
    void cleanup() { WindowRegistry::destroyAll(); }

    // Two reasons to refuse: the reception needs the order stored first, the other three places
    // need a checklist row. The stored column says whether the order header is inserted
    // beforehand.
    void refusedOpenings_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("reception, order never saved") << "jcd" << false << "请先保存接车单！";
        QTest::newRow("workshop, no checklist") << "cjwx" << true << "车况未登记！";
        QTest::newRow("settlement, no checklist") << "wgjsd" << true << "车况未登记！";
        QTest::newRow("exit, no checklist") << "ccdjd" << true << "车况未登记！";
    }
    void refusedOpenings()
    {
        QFETCH(QString, target);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        TestAccountSet set;
        if (stored)
            addOrder(set.db(), "QX2026120001");
        MessageRecorder messages;
        ModalDriver driver([](QDialog*) { return 0; });
        QVERIFY(!Tfrm_qczk::OpenChecklist("QX2026120001", target));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(driver.shown(), QStringList());
    }

    // From the reception: a new checklist starts with every tick cleared; a tick box sets its own
    // column; 全选 and 全消 touch the ticks only; 保存 stores one row for the order.
    void receptionTicksAndSaves()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "QX2026120001");
        MessageRecorder messages;
        ModalDriver driver([&](QDialog* d) {
            auto* w = static_cast<Tfrm_qczk*>(d);
            // QVERIFY leaves its function with a bare return, which a lambda returning int cannot
            // hold, hence the inner lambdas. A failed check ends only the inner one, and the
            // script still closes the window.
            for (QToolButton* b : {w->ToolButton1, w->ToolButton2, w->ToolButton4})
                [&] { QVERIFY(b->isEnabled()); }();
            w->textEdit(15)->setText("李四");
            w->ToolButton1Click();
            w->ToolButton4Click();
            // Read inside the script, after the first save: 全选 has set every tick column to 1.
            // Adding or removing a tick column changes this 228.
            [&] { QCOMPARE(tickedCount(db, "QX2026120001"), 228); }();
            w->ToolButton2Click();
            w->tickBox("5102")->click();  // 倒车雷达 探头 △
            w->tickBox("4102")->click();  // 内灯及车灯字 前字 △
            w->ToolButton4Click();
            // Nothing has changed since the second save, so closing asks no question; one would
            // appear as a third message below.
            w->ToolButton7Click();
            return 0;
        });
        QVERIFY(Tfrm_qczk::OpenChecklist("QX2026120001", "jcd"));
        QCOMPARE(messages.texts(), QStringList({"保存完成！", "保存完成！"}));
        QCOMPARE(db.scalar("select count(*) from qczk").toInt(), 1);
        // Two ticks in all, and the next line finds them in 5102 and 4102, so 全消 cleared the other
        // 226 in the stored row as well.
        QCOMPARE(tickedCount(db, "QX2026120001"), 2);
        QCOMPARE(db.scalar("select \"5102\" + \"4102\" from qczk").toInt(), 2);
        QCOMPARE(db.scalar("select \"15\" from qczk").toString(), QString("李四"));
    }

    // Two seats register one order's checklist: the later save is refused in words, the window
    // shows what the other seat stored, and a save from there changes that one row.
    void secondSeatRegisteringIsToldAndShownTheStoredChecklist()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "QX2026120001");
        const std::unique_ptr<Database> other = set.openSecondConnection();
        MessageRecorder messages;
        ModalDriver driver([&](QDialog* d) {
            auto* w = static_cast<Tfrm_qczk*>(d);
            w->tickBox("1011")->click();
            w->textEdit(15)->setText("李四");
            // The other seat registers the same order's checklist meanwhile.
            Query seat(other.get());
            // No row is stored for the order yet, so the result is empty and append makes the
            // first one.
            seat.open("select * from qczk where dh = :dh", {{"dh", "QX2026120001"}});
            seat.append();
            seat.setValue("dh", "QX2026120001");
            seat.setValue("2011", 1);
            seat.setValue("15", "王五");
            seat.updateBatch();

            w->ToolButton4Click();
            // The refused save has replaced the window's contents: its own 1011 and 李四 are gone,
            // and 保存 stays usable for another try.
            [&] {
                QVERIFY(w->tickBox("2011")->isChecked());
                QVERIFY(!w->tickBox("1011")->isChecked());
                QCOMPARE(w->textEdit(15)->text(), QString("王五"));
                QVERIFY(w->ToolButton4->isEnabled());
            }();
            w->tickBox("1011")->click();
            w->ToolButton4Click();
            w->ToolButton7Click();
            return 0;
        });
        QVERIFY(Tfrm_qczk::OpenChecklist("QX2026120001", "jcd"));
        QCOMPARE(messages.texts(), QStringList({"单据状态已被其他工作站改变，请刷新后重试！", "保存完成！"}));
        QCOMPARE(db.scalar("select count(*) from qczk").toInt(), 1);
        QCOMPARE(tickedCount(db, "QX2026120001"), 2);
        QCOMPARE(db.scalar("select \"1011\" + \"2011\" from qczk").toInt(), 2);
        QCOMPARE(db.scalar("select \"15\" from qczk").toString(), QString("王五"));
    }

    // Opened from the workshop, a stored checklist shows its values but takes no ticks, text or
    // save.
    void viewersCannotChange()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "QX2026120001");
        db.exec("insert into qczk (dh, \"1011\", \"1\") values ('QX2026120001', 1, '12000')");
        ModalDriver driver([&](QDialog* d) {
            auto* w = static_cast<Tfrm_qczk*>(d);
            [&] {
                QVERIFY(!w->ToolButton1->isEnabled() && !w->ToolButton2->isEnabled() && !w->ToolButton4->isEnabled());
                QVERIFY(!w->tickBox("1011")->isEnabled());
                QVERIFY(w->tickBox("1011")->isChecked());
                QVERIFY(w->textEdit(1)->isReadOnly());
                QCOMPARE(w->textEdit(1)->text(), QString("12000"));
            }();
            return 0;
        });
        QVERIFY(Tfrm_qczk::OpenChecklist("QX2026120001", "cjwx"));
        QCOMPARE(driver.shown().size(), 1);
    }

    // Closing after a change asks; No keeps the stored row as it was.
    void closingAsksAndNoKeepsTheStoredRow()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "QX2026120001");
        db.exec("insert into qczk (dh, \"1011\") values ('QX2026120001', 1)");
        MessageRecorder messages;
        messages.queue(Messages::Answer::No);
        ModalDriver driver([&](QDialog* d) {
            auto* w = static_cast<Tfrm_qczk*>(d);
            // 全消 clears the stored tick 1011 in the window only; that is the unsaved change the
            // close button asks about.
            w->ToolButton2Click();
            w->ToolButton7Click();
            return 0;
        });
        QVERIFY(Tfrm_qczk::OpenChecklist("QX2026120001", "jcd"));
        QCOMPARE(messages.texts(), QStringList{"是否对更改进行保存！"});
        QCOMPARE(messages.boxes().first().caption, QString("提示"));
        QCOMPARE(tickedCount(db, "QX2026120001"), 1);
    }
};

LC_TEST(RepairChecklistTest)
#include "RepairChecklistTest.moc"

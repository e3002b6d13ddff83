/*
 * Plays a clerk working in the vehicle list, its editor, the pickers and the search dialog, then
 * checks the messages and the database rows. A test fills its tables first, takes the list from
 * WindowRegistry and installs a ModalDriver whose callback works the dialogs that a click or a
 * modal show opens. Dialogs can nest, in which case the same callback is entered again and tells
 * them apart by type. The windows communicate through the globals G.PickTarget and G.PartnerKind,
 * which are reset after each test, and a picked vehicle goes into the order dataset held by dm.
 */
#include "DBControls.h"
#include "Database.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "RepairDemoData.h"
#include "RepairFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_cldacx.h"
#include "Tfrm_clzl.h"
#include "Tfrm_wldwzl.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

LC_BOTH_BACKENDS

// The vehicle file: the editor's checks, the copies on the work orders, the query, and the file
// used by keys alone (with pictures of the list and the editor when LANCHUAN_SCREENSHOTS names a
// folder):
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair VehicleFileTest
namespace {
// The window belongs to WindowRegistry, so callers must not delete it. They insert their rows
// before calling this and then position or read the list's dataSet.
Tfrm_clda* shownList()
{
    auto* l = WindowRegistry::instance<Tfrm_clda>();
    l->show();
    return l;
}

// C1 belongs to P1; P2 owns nothing and serves as the owner to change to. C1 is also the code that
// the duplicate rows collide with, and its plate 沪A1 is what a refused save must leave in place.
void addOwners(Database& db)
{
    db.exec("insert into wldw (bh, mc) values ('P1', '车主甲'), ('P2', '车主乙')");
    db.exec("insert into clda (bh, cph, lc, wlid, wldw) values ('C1', '沪A1', 100, 'P1', '车主甲')");
}
} // namespace

class VehicleFileTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // Working in the list leaves PartnerKind at 3, as saveChecks asserts, so without the reset a
    // test would start from whatever its predecessor left.
    void cleanup()
    {
        G.PickTarget.clear();
        G.PartnerKind = 0;
    }

    // The rows follow the order of the editor's checks. "no plate" leaves mileage and owner empty
    // too, yet expects only the plate message, so the first failing check must end the save. A
    // single blank counts as empty, and " C1 " must collide with the stored C1, so surrounding
    // blanks do not make a new code.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("mileage");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << " " << "" << "" << "" << "编号不能为空！";
        QTest::newRow("no plate") << "C2" << "" << "" << "" << "车牌号码不能为空！";
        QTest::newRow("no mileage") << "C2" << "沪B2" << "" << "" << "里程不能为空！";
        QTest::newRow("no owner") << "C2" << "沪B2" << "5" << " " << "车主不能为空！";
        QTest::newRow("duplicate") << "C1" << "沪B2" << "5" << "车主乙" << "编号不能重复,请重输！";
        QTest::newRow("duplicate with blanks") << " C1 " << "沪B2" << "5" << "车主乙" << "编号不能重复,请重输！";
    }
    void saveChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, plate);
        QFETCH(QString, mileage);
        QFETCH(QString, owner);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        addOwners(db);
        MessageRecorder messages;
        Tfrm_clda* l = shownList();
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            e->codeEdit->setText(code);
            e->nameEdit->setText(plate);
            e->lcEdit->setText(mileage);
            e->wldwEdit->setText(owner);
            e->BitBtn1Click();
            // The answer is for the question that close() asks, not for the refusal, which has
            // already been shown by the save above.
            messages.queue(Messages::Answer::Yes);
            e->close();
            return 0;
        });
        l->ToolButton1Click();
        // Comparing the complete list proves that exactly one check spoke before the question
        // about leaving.
        QCOMPARE(messages.texts(), (QStringList{message, "是否停止新增并退出！"}));
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        QCOMPARE(db.scalar("select count(*) from clda").toInt(), 1);
        // For the duplicate rows this shows that the existing C1 was not overwritten with the
        // typed plate 沪B2.
        QCOMPARE(db.scalar("select cph from clda").toString(), QString("沪A1"));
        QVERIFY(l->ToolButton1->isEnabled() && l->ToolButton3->isEnabled());
        // The test itself never assigns 3, so the value comes from the windows it has been using.
        QCOMPARE(G.PartnerKind, 3);
    }

    // A changed vehicle reaches the orders still in the workshop; a settled or exited order keeps
    // the vehicle and owner it was paid for. The change itself runs no code search.
    void changeReachesOpenOrders()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOwners(db);
        db.exec("insert into clda (bh, cph, lc, wlid, wldw) values ('C2', '沪Z9', 1, 'P1', '车主甲')");
        int n = 0;
        // The states are numbered in this order, so QX1 to QX3 are the orders still in the
        // workshop, and QX4 (已结算) and QX5 (已出厂) are the ones that must stay as they are.
        for (const char* state : {"待修", "在修", "已完工", "已结算", "已出厂"})
            db.exec("insert into wxhz (dh, rq, zt, bh, cph, lc, wlid, wldw) values (:dh, '2026-12-01', :zt, 'C1', '沪A1', 100, 'P1', '车主甲')",
                    {{"dh", QString("QX%1").arg(++n)}, {"zt", QString::fromUtf8(state)}});
        // This order belongs to C2 and has no owner, telephone or mileage. It would show a rewrite
        // that was not limited to the changed vehicle.
        db.exec("insert into wxhz (dh, rq, zt, bh, cph) values ('QX9', '2026-12-01', '待修', 'C2', '沪Z9')");
        MessageRecorder messages;
        Tfrm_clda* l = shownList();
        QVERIFY(l->dataSet->locate("bh", "C1"));
        // The state is noted here and verified after the click, because a failing QVERIFY leaves
        // by a plain return, which does not fit a callback that returns a number.
        bool codeLocked = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            codeLocked = !e->codeEdit->isEnabled();
            e->nameEdit->setText("沪A2");
            e->lcEdit->setText("250.5");
            // Only the owner's name is set, without a pick. The P2 expected in wlid below means
            // the code has to follow from the name by the time the vehicle is stored.
            e->wldwEdit->setText("车主乙");
            e->dhEdit->setText("13800000000");
            e->BitBtn1Click();
            return 0;
        });
        l->ToolButton3Click();
        QVERIFY(codeLocked);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar("select cph || '/' || wlid || '/' || wldw from clda where bh = 'C1'").toString(),
                 QString("沪A2/P2/车主乙"));
        QStringList orders;
        Query q(&db);
        q.open("select * from wxhz order by dh");
        for (bool more = q.first(); more; more = q.next())
            orders << QStringList{q.str("dh"), q.str("cph"), q.str("wldw"), q.str("tel"), QString::number(q.field("lc").asFloat())}.join(' ');
        // Empty fields still get their separating blank: QX4 has no telephone and so shows two
        // blanks before 100, while QX9 has neither owner nor telephone and shows three before the
        // 0 read from its unset mileage.
        QCOMPARE(orders, (QStringList{"QX1 沪A2 车主乙 13800000000 250.5", "QX2 沪A2 车主乙 13800000000 250.5",
                                      "QX3 沪A2 车主乙 13800000000 250.5", "QX4 沪A1 车主甲  100",
                                      "QX5 沪A1 车主甲  100", "QX9 沪Z9   0"}));
        // After the change, 新增 opens the editor with the code writable.
        bool codeEnabled = false;
        ModalDriver again([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            codeEnabled = e->codeEdit->isEnabled();
            messages.queue(Messages::Answer::Yes);
            e->close();
            return 0;
        });
        l->ToolButton1Click();
        QVERIFY(codeEnabled);

        // A vehicle that an order names is not deleted.
        messages.clear();
        // The add editor was opened and left in between, so the list is put back on C1 before the
        // deletion.
        QVERIFY(l->dataSet->locate("bh", "C1"));
        messages.queue(Messages::Answer::Yes);
        // The confirmation comes first and takes the queued answer; the refusal follows it because
        // orders still name C1.
        l->ToolButton2Click();
        QCOMPARE(messages.texts(), (QStringList{"您确定要删除吗？删除后不可恢复！", "该车辆档案已被使用，不能删除！"}));
        QCOMPARE(db.scalar("select count(*) from clda").toInt(), 2);
    }

    // When the orders cannot be rewritten the vehicle is not saved either: the editor stays open
    // with what was typed.
    void failedOrderRewriteLeavesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOwners(db);
        db.exec("insert into wxhz (dh, rq, zt, bh, cph) values ('QX1', '2026-12-01', '在修', 'C1', '沪A1')");
        // Each backend needs its own syntax: SQLite raises inside the trigger body, PostgreSQL
        // needs a trigger function. Both fire only on updates of wxhz, so writing the vehicle row
        // is not blocked by itself and has to be undone together with the failed rewrite.
        if (db.dialect() == Dialect::SQLite) {
            db.exec("create trigger refuse_order_rewrite before update on wxhz begin select raise(abort, 'refused'); end");
        } else {
            db.exec("create function refuse_order_rewrite() returns trigger as $$ begin raise exception 'refused'; end $$"
                    " language plpgsql");
            db.exec("create trigger refuse_order_rewrite before update on wxhz for each row execute function"
                    " refuse_order_rewrite()");
        }
        MessageRecorder messages;
        Tfrm_clda* l = shownList();
        QVERIFY(l->dataSet->locate("bh", "C1"));
        bool stayed = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            e->nameEdit->setText("沪A2");
            e->BitBtn1Click();
            // This must be read before close(), while the editor still shows the result of the
            // failed save.
            stayed = e->isVisible() && e->nameEdit->text() == "沪A2";
            messages.queue(Messages::Answer::Yes);
            e->close();
            return 0;
        });
        l->ToolButton3Click();
        QVERIFY(stayed);
        // The caption separates this failure from the refusals of the editor's own checks, which
        // appear under 信息.
        QCOMPARE(messages.boxes().first().caption, QString("错误"));
        QCOMPARE(db.scalar("select cph from clda where bh = 'C1'").toString(), QString("沪A1"));
        QCOMPARE(db.scalar("select cph from wxhz").toString(), QString("沪A1"));
    }

    // A car type typed that names several opens the quick picker on the text; a pick writes code
    // and name, a cancel leaves the type the vehicle had.
    void carTypeQuickPicker()
    {
        TestAccountSet set;
        Database& db = set.db();
        RepairDemoData::addRepairCatalogues(db);
        addOwners(db);
        MessageRecorder messages;
        Tfrm_clda* l = shownList();
        QVERIFY(l->dataSet->locate("bh", "C1"));
        QStringList searched;
        bool pick = false;
        // The question mark is a start value that the edit cannot produce here, so an empty text
        // at the end proves that the cancel branch really ran.
        QString afterCancel = "?";
        // The callback runs for the editor and, nested inside its editingFinished signal, again
        // for the picker. The editor's part sets pick between the two searches, which decides
        // whether the picker cancels or chooses.
        ModalDriver driver([&](QDialog* d) {
            if (auto* e = qobject_cast<Tfrm_clzl*>(d)) {
                e->DBEditEh5->setText("1.5");
                // setText() does not emit editingFinished, so the signal is sent by hand to start
                // the lookup.
                emit e->DBEditEh5->editingFinished();  // leaving the edit
                afterCancel = e->DBEditEh5->text();
                pick = true;
                e->DBEditEh5->setText("1.5");
                emit e->DBEditEh5->editingFinished();
                e->BitBtn1Click();
                return 0;
            }
            auto* picker = qobject_cast<QuickSearchDialog*>(d);
            searched << picker->Edit1->text() + ":" + QString::number(picker->dataSet->recordCount());
            if (pick) {
                picker->dataSet->locate("bh", "05");
                picker->BitBtn1Click();
            } else {
                picker->BitBtn2Click();
            }
            return 0;
        });
        l->ToolButton3Click();
        // Each entry is the text handed to the picker and the number of records it lists. Both
        // searches find three types, so the cancelled one left nothing behind that narrows the
        // second.
        QCOMPARE(searched, (QStringList{"1.5:3", "1.5:3"}));
        // C1 had no car type, so cancelling has to bring back an empty edit and not keep the typed
        // 1.5.
        QCOMPARE(afterCancel, QString());
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar("select qclxid || '/' || qclx from clda where bh = 'C1'").toString(), QString("05/五菱宏光 1.5L"));
    }

    // The owner and the warranty unit are picked among every partner, whatever kind an earlier
    // window left (at start no customer would be listed): by the browse and by the quick picker.
    void ownerPickersListEveryPartner()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOwners(db);
        // Both names start with 东方, so that text alone is ambiguous and opens the quick picker,
        // and one is a supplier, the other a customer, so a list limited to one kind would lack a
        // code.
        db.exec("insert into wldw (bh, mc, sx) values ('G1', '东方供应商', '供应商'), ('K1', '东方客户', '客户')");
        MessageRecorder messages;
        G.PartnerKind = 0;
        Tfrm_clda* l = shownList();
        QVERIFY(l->dataSet->locate("bh", "C1"));
        QStringList listed;
        // The steps sit in a lambda that returns nothing, because QVERIFY leaves by a plain
        // return; the driver's callback wraps it and supplies the number. Opening a picker from
        // the editor's branch enters it again, one level deeper.
        const auto pick = [&](QDialog* d) {
            if (auto* e = qobject_cast<Tfrm_clzl*>(d)) {
                e->BitBtn4->click();  // 车主 browse
                e->wldwEdit->setText("东方");
                emit e->wldwEdit->editingFinished();  // two partners: the quick picker
                e->BitBtn6->click();  // 三包单位 browse
                e->BitBtn1Click();
                return;
            }
            Query* partners = nullptr;
            if (auto* browse = qobject_cast<Tfrm_wldwzl*>(d))
                partners = browse->DBGridEh2->dataSet();
            else if (auto* quick = qobject_cast<QuickSearchDialog*>(d))
                partners = quick->dataSet;
            QVERIFY(partners);
            QStringList codes;
            for (bool more = partners->first(); more; more = partners->next())
                codes << partners->str("bh");
            listed << codes.join(',');
            // The size of listed, already counting this dialog, tells which picker is open: the
            // first two choose the owner K1, the third the warranty unit G1.
            QVERIFY(partners->locate("bh", listed.size() == 3 ? "G1" : "K1"));
            // One of the two casts succeeded, or partners would be null and the check above would
            // have left, so the cast in the else branch meets a QuickSearchDialog.
            if (auto* browse = qobject_cast<Tfrm_wldwzl*>(d))
                browse->sys_gysxz();
            else
                static_cast<QuickSearchDialog*>(d)->BitBtn1Click();
        };
        ModalDriver driver([&](QDialog* d) {
            pick(d);
            return 0;
        });
        l->ToolButton3Click();
        // The browses show all four partners, the quick picker just the two that match 东方. The
        // codes are joined in dataset order, so the sorting is checked as well.
        QCOMPARE(listed, (QStringList{"G1,K1,P1,P2", "G1,K1", "G1,K1,P1,P2"}));
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar("select wlid || '/' || wldw || '/' || sbdwid || '/' || sbdw from clda where bh = 'C1'").toString(),
                 QString("K1/东方客户/G1/东方供应商"));
    }

    void query()
    {
        TestAccountSet set;
        Database& db = set.db();
        // Searching the plate for "A1" has to find 沪A1 and also 京a18, so it matches inside the
        // plate and ignores case; 沪B2 stays out. C3 is inserted first but expected last, which
        // checks the order of the result.
        db.exec("insert into clda (bh, cph, lc, wldw) values ('C3', '京a18', 1, '甲'), ('C1', '沪A1', 1, '乙'),"
                " ('C2', '沪B2', 1, '丙')");
        Tfrm_clda* l = shownList();
        ModalDriver driver([&](QDialog* d) {
            auto* f = qobject_cast<Tfrm_cldacx*>(d);
            f->Edit2->setText("A1");
            f->BitBtn1Click();
            return 0;
        });
        l->ToolButton4Click();
        QStringList found;
        for (bool more = l->dataSet->first(); more; more = l->dataSet->next())
            found << l->dataSet->str("bh");
        QCOMPARE(found, (QStringList{"C1", "C3"}));
    }

    // A vehicle typed in by keys alone (the owner looked up from a typed name), then picked with
    // Enter into a reception order.
    void keyboardEntryAndPick()
    {
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithCatalogues);
        MessageRecorder messages;
        G.PartnerKind = 3;  // as a closed window leaves it: every partner
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!pictures.isEmpty())
            RepairDemoData::addVehicles(db);  // the picture shows the demo vehicles too
        Query* order = dm->query("ado_jcd");
        // The condition is never true, so the query delivers the columns without rows, and
        // append() gives the pick a new record to fill.
        order->open("select * from wxhz where 1 = 0");
        order->append();
        auto* l = WindowRegistry::instance<Tfrm_clda>();
        // showModal() brings the list itself to this callback first; the editor arrives nested
        // inside the Enter that presses 新增, so that key press returns only after the editor has
        // closed.
        const auto drive = [&](QDialog* d) {
            if (d == l) {
                QVERIFY(KeyScript::activate(l));
                l->ToolButton1->setFocus();
                KeyScript::press(Qt::Key_Return);  // 新增
                // A check that fails in the nested editor call leaves only that call, so the outer
                // steps have to ask for the failure themselves before going on.
                if (QTest::currentTestFailed())
                    return;
                if (!pictures.isEmpty()) {
                    QTest::qWait(50);
                    l->grab().save(QDir(pictures).filePath("vehicle-file-list.png"));
                }
                // The target is named only now, after the vehicle has been entered, and makes the
                // Enter in the grid hand C9 to the reception order.
                G.PickTarget = "jcd";
                QVERIFY(l->dataSet->locate("bh", "C9"));
                QVERIFY(KeyScript::activate(l));  // back on the list when the editor has closed
                l->DBGridEh1->setFocus();
                KeyScript::press(Qt::Key_Return);  // pick
                return;
            }
            if (qobject_cast<Tfrm_clzl*>(d)) {
                auto* e = static_cast<Tfrm_clzl*>(d);
                QVERIFY(KeyScript::activate(e));
                // There is one entry per field in focus order, and an empty one is passed with
                // Enter alone. A field added or moved in the editor shifts all later entries.
                // Partial names are enough: 朗逸 has to become type 01, 大众朗逸 1.5L, and 平安 the
                // partner KH003.
                const QStringList typed = {"C9", "沪E66", "1200", "速腾", "朗逸", "蓝", "", "", "", "张先生", "", "",
                                           "", "", "", "", "李梅", "", "平安", "LVIN9"};
                for (const QString& t : typed) {
                    if (!t.isEmpty())
                        KeyScript::type(t);
                    KeyScript::press(Qt::Key_Return);
                }
                for (int i = 0; i < 7; ++i)  // the dates and 备注
                    KeyScript::press(Qt::Key_Return);
                // The 20 entries and 7 further Enters must end exactly on the save button; with
                // another number of fields, the next Enter would go to the wrong control.
                QCOMPARE(KeyScript::focused(), static_cast<QWidget*>(e->BitBtn1));
                if (!pictures.isEmpty()) {
                    QTest::qWait(50);
                    e->grab().save(QDir(pictures).filePath("vehicle-file-editor.png"));
                }
                KeyScript::press(Qt::Key_Return);  // 保存
                return;
            }
            return;
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        l->showModal();
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar("select cph || '/' || qclxid || '/' || qclx || '/' || wlid || '/' || wldw || '/' || vin"
                           " from clda where bh = 'C9'").toString(),
                 QString("沪E66/01/大众朗逸 1.5L/KH004/张先生/LVIN9"));
        QCOMPARE(db.scalar("select zyid || '/' || sbdwid from clda where bh = 'C9'").toString(), QString("002/KH003"));
        // The copies are read from the order's dataset and not from the database, since the test
        // does not save the order.
        QStringList copied;
        for (const char* f : {"bh", "cph", "wlid", "wldw", "qclx", "vin"})
            copied << order->str(f);
        copied << QString::number(order->field("lc").asFloat());
        QCOMPARE(copied.join('/'), QString("C9/沪E66/KH004/张先生/大众朗逸 1.5L/LVIN9/1200"));
        // The pick has to clear its target, or a later Enter in the list would still be taken as a
        // pick for the order.
        QVERIFY(G.PickTarget.isEmpty());
    }
};

LC_TEST(VehicleFileTest)
#include "VehicleFileTest.moc"

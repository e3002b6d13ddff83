/*
 * Runs the six repair catalogues (car types, processes, repair types, repair items, faults and
 * other fees) through the same tests, with data rows naming the list class, the inputs and the
 * expected texts. A list is fetched from the window registry by class name and tells which table
 * it edits. Editors open modally from the list, so a ModalDriver callback has to be in place
 * before the button is used; it fills in the editor while the list's handler is still waiting. One
 * further test calls the in-use check and the renaming save directly, without any window.
 */
#include "Database.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairDemoData.h"
#include "SharedChecks.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qtfyzl.h"
#include "Tfrm_wxxmzl.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
// Fetches a list by its class name and shows it without blocking. The name has to belong to a
// window derived from SimpleMasterList, since the cast result is used at once.
SimpleMasterList* shownList(const QString& className)
{
    auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window(className));
    l->show();
    return l;
}

// One catalogue record "x1" named 旧名, with the fields a repair item and a fee need.
void addExisting(Database& db, const QString& table)
{
    // The item's process p1 differs on purpose from the p0 on the work order line in the rename
    // test. If a rename also copied the process, the line would show it.
    if (table == QLatin1String("wxxm"))
        db.exec("insert into wxxm (bh, mc, gs, gsdj, wxgyid, wxgymc) values ('x1', '旧名', 1.2, 33.33, 'p1', '机修')");
    else if (table == QLatin1String("qtfy"))
        db.exec("insert into qtfy (bh, mc, je) values ('x1', '旧名', 50)");
    else
        db.exec(QString("insert into %1 (bh, mc) values ('x1', '旧名')").arg(table));
}
} // namespace

class RepairCataloguesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // G.PickTarget is global and outlives a test, so the value set for a pick is cleared before
    // another list is opened.
    void cleanup() { G.PickTarget.clear(); }

    // Each refused save says why, in the order of the checks, and writes nothing.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("listClass");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // Used for repair items alone; the rows of the other lists carry 1 in both columns, and it
        // is never entered.
        QTest::addColumn<QString>("hours");  // repair items: 工时, 工时单价
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // Adds the four rows that each catalogue shares. A name of two blanks counts as missing,
        // and " x1" counts as the existing x1, so blanks around the input are ignored by the
        // checks. Hours and price are filled with 1 so that they cannot cause the refusal for
        // repair items.
        const auto family = [](const char* tag, const char* cls, const char* noCode, const char* noName,
                               const char* duplicate) {
            QTest::newRow(QByteArray(tag).append(" no code")) << cls << "" << "甲" << "1" << "1" << noCode;
            QTest::newRow(QByteArray(tag).append(" no name")) << cls << "n1" << "  " << "1" << "1" << noName;
            QTest::newRow(QByteArray(tag).append(" duplicate")) << cls << "x1" << "甲" << "1" << "1" << duplicate;
            QTest::newRow(QByteArray(tag).append(" duplicate with a blank")) << cls << " x1" << "甲" << "1" << "1" << duplicate;
        };
        family("car types", "Tfrm_qclx", "编号不能为空,请重输！", "汽车类型名称不能为空！", "编号不能重复！");
        family("processes", "Tfrm_wxgy", "编号不能为空,请重输！", "维修工艺名称不能为空,请重输！", "编号不能重复,请重输！");
        family("repair types", "Tfrm_wxlx", "编号不能为空,请重输！", "维修类型名称不能为空,请重输！", "编号不能重复,请重输！");
        family("repair items", "Tfrm_wxxm", "编号不能为空,请重输！", "项目名称不能为空,请重输！", "编号不能重复,请重输！");
        // Code and name are valid in these two rows, so the save gets past the earlier checks.
        // Hours of a single blank are treated as empty.
        QTest::newRow("repair items no hours") << "Tfrm_wxxm" << "n1" << "甲" << " " << "1" << "工时不能为空,请重输！";
        QTest::newRow("repair items no price") << "Tfrm_wxxm" << "n1" << "甲" << "1" << "" << "工时单价不能为空,请重输！";
        family("faults", "Tfrm_wxgz", "编号不能为空！", "故障名称不能为空！", "编号不能重复！");
        family("other fees", "Tfrm_qtfy", "编号不能为空,请重输！", "费用名称不能为空,请重输！", "编号不能重复,请重输！");
    }
    // Fills a new record with one bad value, tries to save it, then leaves the editor. Two
    // messages are expected: the refusal and the question asked on leaving.
    void saveChecks()
    {
        QFETCH(QString, listClass);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, hours);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        MessageRecorder messages;
        SimpleMasterList* l = shownList(listClass);
        const QString table = l->info().table;
        addExisting(db, table);
        // The refused save leaves the editor open, so the callback closes it itself. The queued
        // Yes answers the question that closing a new record brings up; without leaving, the click
        // that opened the editor could not return.
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<SimpleMasterEditor*>(d);
            e->codeEdit->setText(code);
            e->nameEdit->setText(name);
            // The cast succeeds for the repair item editor alone, the one with hours and price to
            // fill in.
            if (auto* item = qobject_cast<Tfrm_wxxmzl*>(d)) {
                item->gsEdit->setText(hours);
                item->gsdjEdit->setText(price);
            }
            e->BitBtn1Click();
            messages.queue(Messages::Answer::Yes);
            e->close();
            return 0;
        });
        l->ToolButton1Click();
        QCOMPARE(messages.texts(), (QStringList{message, "是否停止新增并退出！"}));
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        // The one record is x1 from before, and its unchanged name shows that a duplicate code did
        // not overwrite it.
        QCOMPARE(db.scalar("select count(*) from " + table).toInt(), 1);
        QCOMPARE(db.scalar(QString("select mc from %1 where bh = 'x1'").arg(table)).toString(), QString("旧名"));
        // The list's buttons have to be usable again once the editor has been left.
        QVERIFY(l->ToolButton1->isEnabled() && l->ToolButton3->isEnabled());
    }

    // A saved change reaches every stored copy of the name; a record in use is not deleted.
    void renameAndInUse_data()
    {
        // Each row inserts records that refer to x1 by code and hold a copy of its old name. The
        // "copies" query gathers what they hold after the rename into a single value; for car
        // types it joins the vehicle's copy and the order's copy into 新名/新名.
        QTest::addColumn<QString>("listClass");
        QTest::addColumn<QStringList>("uses");  // rows that name x1
        QTest::addColumn<QString>("copies");    // what they keep after the rename
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("inUse");
        QTest::newRow("car types") << "Tfrm_qclx"
                                   << QStringList{"insert into clda (bh, cph, qclxid, qclx) values ('C1', '沪A1', 'x1', '旧名')",
                                                  "insert into wxhz (dh, rq, zt, qclxid, qclx) values ('QX1', '2026-12-01', '已出厂', 'x1', '旧名')"}
                                   << "select (select qclx from clda) || '/' || (select qclx from wxhz)" << "新名/新名"
                                   << "该汽车类型已被使用，不能删除！";
        QTest::newRow("processes") << "Tfrm_wxgy"
                                   << QStringList{"insert into wxxm (bh, mc, wxgyid, wxgymc) values ('I1', '项目', 'x1', '旧名')",
                                                  "insert into wxxmmx (dh, bh, mc, wxgyid, wxgymc) values ('QX1', 'I1', '项目', 'x1', '旧名')"}
                                   << "select (select wxgymc from wxxm) || '/' || (select wxgymc from wxxmmx)" << "新名/新名"
                                   << "该维修工艺已被使用，不能删除！";
        QTest::newRow("repair types") << "Tfrm_wxlx"
                                      << QStringList{"insert into wxhz (dh, rq, zt, wxlxid, wxlx) values ('QX1', '2026-12-01', '已结算', 'x1', '旧名')"}
                                      << "select wxlx from wxhz" << "新名" << "该维修类型已被使用，不能删除！";
        // The line follows the item's new name; its own process (not the item's old one), hours,
        // price and amount stay.
        QTest::newRow("repair items") << "Tfrm_wxxm"
                                      << QStringList{"insert into wxxmmx (dh, bh, mc, wxgyid, wxgymc, gs, dj, je) values ('QX1', 'x1', '旧名', 'p0', '旧工艺', 2, 50, 100)"}
                                      << "select mc || '/' || wxgyid || '/' || wxgymc || '/' || cast(je as integer) from wxxmmx"
                                      << "新名/p0/旧工艺/100" << "该维修项目已被使用，不能删除！";
        QTest::newRow("faults") << "Tfrm_wxgz"
                                << QStringList{"insert into wxgzmx (dh, bh, mc) values ('QX1', 'x1', '旧名')"}
                                << "select mc from wxgzmx" << "新名" << "该维修故障已被使用，不能删除！";
        // The order's line costs 80 while the catalogue fee is 50, so 新名/80 shows that the rename
        // changes the name and leaves the agreed amount alone.
        QTest::newRow("other fees") << "Tfrm_qtfy"
                                    << QStringList{"insert into wxfymx (dh, bh, mc, je) values ('QX1', 'x1', '旧名', 80)"}
                                    << "select mc || '/' || cast(je as integer) from wxfymx" << "新名/80"
                                    << "该费用项目已被使用，不能删除！";
    }
    // Renames x1 through the editor, tries to delete it while other rows still name it, then
    // removes those rows and deletes it successfully.
    void renameAndInUse()
    {
        QFETCH(QString, listClass);
        QFETCH(QStringList, uses);
        QFETCH(QString, copies);
        QFETCH(QString, expected);
        QFETCH(QString, inUse);
        TestAccountSet set;
        Database& db = set.db();
        MessageRecorder messages;
        SimpleMasterList* l = shownList(listClass);
        const QString table = l->info().table;
        addExisting(db, table);
        for (const QString& sql : uses)
            db.exec(sql);
        // The list was first shown before x1 was inserted, so its records are read again before x1
        // can be located.
        l->dataSet->close();
        l->show();
        l->hide();
        l->show();
        l->dataSet->open(QString("select * from %1 order by bh").arg(table));
        QVERIFY(l->dataSet->locate("bh", "x1"));
        // Carried out of the callback and checked afterwards: QVERIFY returns without a value and
        // so cannot be used in a lambda that returns int.
        bool codeLocked = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<SimpleMasterEditor*>(d);
            codeLocked = !e->codeEdit->isEnabled();
            // The blanks around the name must be gone from the copies, which are expected to read
            // 新名.
            e->nameEdit->setText(" 新名 ");
            e->BitBtn1Click();
            return 0;
        });
        l->ToolButton3Click();
        QVERIFY(codeLocked);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar(copies).toString(), expected);

        // The confirmation comes before the in-use check, so it needs its Yes even though the
        // deletion is then refused.
        messages.queue(Messages::Answer::Yes);
        l->ToolButton2Click();
        QCOMPARE(messages.texts(), (QStringList{"您确定要删除吗？删除后不可恢复！", inUse}));
        QCOMPARE(messages.boxes().first().caption, QString("警告"));
        QCOMPARE(db.scalar("select count(*) from " + table).toInt(), 1);
        // Clears the tables that refer to x1, whichever of them this row has filled.
        for (const char* t : {"clda", "wxhz", "wxxmmx", "wxgzmx", "wxfymx"})
            db.exec(QString("delete from %1").arg(t));
        // The processes row put an item I1 into wxxm that names process x1, so it has to go as
        // well. x1 itself is kept because, for repair items, it is the record about to be deleted.
        db.exec("delete from wxxm where bh <> 'x1'");
        messages.queue(Messages::Answer::Yes);
        l->ToolButton2Click();
        QCOMPARE(db.scalar("select count(*) from " + table).toInt(), 0);
    }

    // The people and partners that work orders and vehicles name: their renames reach the orders,
    // the labour lines and the vehicles, and while one names them they stay.
    void sharedRoutines_data()
    {
        // The master table that holds P1. It is passed to the in-use check and is also the table
        // that the record is inserted into.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("expected");
        QTest::newRow("partner on an order") << "wldw" << "insert into wxhz (dh, rq, wlid, wldw) values ('QX1', '2026-12-01', 'P1', '旧')"
                                             << "select wldw from wxhz" << "新";
        QTest::newRow("vehicle owner") << "wldw" << "insert into clda (bh, cph, wlid, wldw) values ('C1', '沪A1', 'P1', '旧')"
                                       << "select wldw from clda" << "新";
        // The same partner can be named by a vehicle a second time, as its warranty unit through
        // sbdwid, and that copy has to follow too.
        QTest::newRow("warranty unit") << "wldw" << "insert into clda (bh, cph, sbdwid, sbdw) values ('C1', '沪A1', 'P1', '旧')"
                                       << "select sbdw from clda" << "新";
        // One person fills two roles on the order. The two names are joined, so 新新 requires both
        // to have changed.
        QTest::newRow("order handler") << "zyda" << "insert into wxhz (dh, rq, jbrid, jbr, gcsid, gcs) values ('QX1', '2026-12-01', 'P1', '旧', 'P1', '旧')"
                                       << "select jbr || gcs from wxhz" << "新新";
        QTest::newRow("mechanic and inspector") << "zyda" << "insert into wxxmmx (dh, bh, wxrid, wxr, jyyid, jyy) values ('QX1', 'I1', 'P1', '旧', 'P1', '旧')"
                                                << "select wxr || jyy from wxxmmx" << "新新";
        QTest::newRow("salesperson") << "zyda" << "insert into clda (bh, cph, zyid, zy) values ('C1', '沪A1', 'P1', '旧')"
                                     << "select zy from clda" << "新";
        QTest::newRow("order department") << "bmda" << "insert into wxhz (dh, rq, bmid, bm) values ('QX1', '2026-12-01', 'P1', '旧')"
                                          << "select bm from wxhz" << "新";
        QTest::newRow("repair team") << "bmda" << "insert into wxxmmx (dh, bh, bmid, bm) values ('QX1', 'I1', 'P1', '旧')"
                                     << "select bm from wxxmmx" << "新";
        // No name copy is checked for vehicles, so the empty query ends the test after the in-use
        // part.
        QTest::newRow("vehicle on an order") << "clda" << "insert into wxhz (dh, rq, bh) values ('QX1', '2026-12-01', 'P1')"
                                             << "" << "";
    }
    void sharedRoutines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, use);
        QFETCH(QString, copies);
        QFETCH(QString, expected);
        TestAccountSet set;
        Database& db = set.db();
        // Asked before, with and after the referring row in mind: P1 is free at first, in use once
        // the row exists, and P2 stays free. The code given with blanks around it still counts as
        // P1.
        QVERIFY(!IsRecordInUse(kind, "P1"));
        db.exec(use);
        QVERIFY(IsRecordInUse(kind, " P1 "));
        QVERIFY(!IsRecordInUse(kind, "P2"));
        if (copies.isEmpty())
            return;
        // The record P1, named 旧 as its copies read, renamed by its save.
        const QString nameColumn = kind == "zyda" ? "xm" : "mc";
        // The record is inserted only now, so the in-use check above went by the referring row
        // alone. People keep their name in xm, the other tables used here in mc.
        db.exec(QString("insert into %1 (bh, %2) values ('P1', '旧')").arg(kind, nameColumn));
        // The save gets just the changed name; the copies in orders, lines and vehicles have to
        // follow from this one call.
        SaveRecordChange(db, kind, "bh", "P1", {{nameColumn, "新"}});
        QCOMPARE(db.scalar(copies).toString(), expected);
    }

    // Each catalogue from its list by keys alone: 新增 pressed, the record typed through to 保存,
    // then picked with Enter into the window that asks for it (with pictures of the repair items
    // when LANCHUAN_SCREENSHOTS names a folder):
    //   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
    //       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair RepairCataloguesTest keyboardAddAndPick
    void keyboardAddAndPick_data()
    {
        QTest::addColumn<QString>("listClass");
        // Fields after the code and name, separated by '|'. Each part is followed by Enter, and an
        // empty part is just Enter to pass a field by.
        QTest::addColumn<QString>("typed");    // after the code and the name
        QTest::addColumn<QString>("key");      // PickTarget, empty for the list that picks nothing
        QTest::addColumn<QString>("target");   // the dataset that takes the pick
        QTest::addColumn<QString>("select");   // its empty shape
        QTest::addColumn<QString>("written");  // columns of the pick in the target
        QTest::addColumn<QString>("expected");
        QTest::newRow("car types") << "Tfrm_qclx" << "上汽" << "clzl" << "ado_clda" << "select * from clda where 1 = 0"
                                   << "qclxid qclx" << "K9/新车型";
        // Nothing picks a process, so the key is empty and the test ends once the record has been
        // added and saved.
        QTest::newRow("processes") << "Tfrm_wxgy" << "" << "" << "" << "" << "" << "";
        // The target is the order header itself, already opened and standing on a new record, so
        // the pick writes straight into it.
        QTest::newRow("repair types") << "Tfrm_wxlx" << "备" << "jcd" << "ado_jcd" << "select * from wxhz where 1 = 0"
                                      << "wxlxid wxlx" << "K9/新类型";
        // Types 1.2 hours and a price of 33.33, then passes two more fields with Enter. The amount
        // is 1.2 × 33.33 = 39.996, which reaches the line as 40.
        QTest::newRow("repair items") << "Tfrm_wxxm" << "1.2|33.33||" << "jcd" << "ado_jcdxmmx"
                                      << "select * from wxxmmx where 1 = 0" << "dh bh mc xz gs dj je"
                                      << "QX9/K9/新项目/维修/1.2/33.33/40";
        QTest::newRow("faults") << "Tfrm_wxgz" << "" << "cjwx" << "ado_cjwxgzmx" << "select * from wxgzmx where 1 = 0"
                                << "dh bh mc" << "QX9/K9/新故障";
        QTest::newRow("other fees") << "Tfrm_qtfy" << "88|" << "jcd" << "ado_jcdfymx" << "select * from wxfymx where 1 = 0"
                                    << "dh bh mc je" << "QX9/K9/新费用/88";
    }
    // Adds K9 through the editor with key presses, picks it from the list, and reads the picked
    // values back from the dataset of the window that asked.
    void keyboardAddAndPick()
    {
        QFETCH(QString, listClass);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, target);
        QFETCH(QString, select);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        TestAccountSet set;
        Database& db = set.db();
        MessageRecorder messages;
        // The order that asks, standing on its number.
        for (const char* order : {"ado_jcd", "ado_cjwx"}) {
            Query* header = dm->query(order);
            header->open("select * from wxhz where 1 = 0");
            header->append();
            header->setValue("dh", "QX9");
        }
        // The order header was opened above, so other targets are opened here. A vehicle needs a
        // current record to write the car type into; the line sets are left empty, as the pick
        // adds its own line.
        if (!target.isEmpty() && target != "ado_jcd") {
            Query* t = dm->query(target);
            t->open(select);
            if (target == "ado_clda")
                t->append();
        }
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        // The demo catalogues fill the picture of the repair items.
        if (!pictures.isEmpty())
            RepairDemoData::addRepairCatalogues(db);
        auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window(listClass));
        // The two lists run in parallel: Tfrm_wxxm is at index 3, as is 项目, which gives 新项目. A new
        // data row needs its class and its word at the same place in both.
        const QString name = QString("新") + QStringList{"车型", "工艺", "类型", "项目", "故障", "费用"}.at(
                                 QStringList{"Tfrm_qclx", "Tfrm_wxgy", "Tfrm_wxlx", "Tfrm_wxxm", "Tfrm_wxgz", "Tfrm_qtfy"}.indexOf(listClass));
        // Handles both dialogs. It is entered first for the list, and pressing Enter on 新增 opens
        // the editor, so it is entered a second time before that key press returns.
        const auto drive = [&](QDialog* d) {
            if (d == l) {
                QVERIFY(KeyScript::activate(l));
                l->ToolButton1->setFocus();
                KeyScript::press(Qt::Key_Return);  // 新增
                // A failed check in the nested editor call returns from that call alone, so the
                // outer one looks at the test's state before going on to pick.
                if (QTest::currentTestFailed())
                    return;
                if (!pictures.isEmpty() && listClass == "Tfrm_wxxm") {
                    // Gives the window time to paint before the picture is taken.
                    QTest::qWait(50);
                    l->grab().save(QDir(pictures).filePath("repair-items.png"));
                }
                if (key.isEmpty())
                    return;
                // Set after the record has been added and just before the pick, since it tells the
                // list which window is to receive the choice.
                G.PickTarget = key;
                // The new record has to be in the list already, without the list being reopened.
                QVERIFY(l->dataSet->locate("bh", "K9"));
                QVERIFY(KeyScript::activate(l));  // back on the list when the editor has closed
                l->DBGridEh1->setFocus();
                KeyScript::press(Qt::Key_Return);  // pick
                return;
            }
            auto* e = qobject_cast<SimpleMasterEditor*>(d);
            QVERIFY(KeyScript::activate(e));
            // Typing goes to whatever has the focus, so the editor must open on the code field for
            // K9 to land there.
            QCOMPARE(KeyScript::focused(), static_cast<QWidget*>(e->codeEdit));
            KeyScript::type("K9");
            KeyScript::press(Qt::Key_Return);
            KeyScript::type(name);
            KeyScript::press(Qt::Key_Return);
            // Splitting an empty string while keeping empty parts still yields one part. The break
            // stops that part from sending an Enter that no field was meant to get.
            for (const QString& field : typed.split('|', Qt::KeepEmptyParts)) {
                if (typed.isEmpty())
                    break;
                if (!field.isEmpty())
                    KeyScript::type(field);
                KeyScript::press(Qt::Key_Return);
            }
            // With nothing typed after the name, an editor that shows a remark field needs one
            // more Enter to reach the save button.
            if (typed.isEmpty() && e->remarkEdit->isVisible())
                KeyScript::press(Qt::Key_Return);  // past 备注
            // Reaching the save button exactly here shows that the typed parts match the editor's
            // fields in number and order.
            QCOMPARE(KeyScript::focused(), static_cast<QWidget*>(e->BitBtn1));
            if (!pictures.isEmpty() && listClass == "Tfrm_wxxm") {
                QTest::qWait(50);
                e->grab().save(QDir(pictures).filePath("repair-item-editor.png"));
            }
            KeyScript::press(Qt::Key_Return);  // 保存
            return;
        };
        // QVERIFY and QCOMPARE return without a value, so the steps live in a void lambda and this
        // wrapper supplies the int that the driver expects.
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        // Blocks until the list has closed, so the whole add and pick has run before the checks
        // below.
        l->showModal();
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar(QString("select mc from %1 where bh = 'K9'").arg(l->info().table)).toString(), name);
        if (key.isEmpty())
            return;
        Query* t = dm->query(target);
        QStringList values;
        // Reads the target's current record, so the pick has to leave the dataset standing on the
        // line or record it wrote.
        for (const QString& column : written.split(' '))
            values << t->str(column);
        QCOMPARE(values.join('/'), expected);
    }
};

LC_TEST(RepairCataloguesTest)
#include "RepairCataloguesTest.moc"

/*
 * Works the small master lists through add, change, delete, filter and pick by calling their
 * button handlers, then checks the message boxes, the tables and the list datasets. A dialog
 * opened by a click is operated by the ModalDriver callback, so the driver has to exist before
 * that click. Callback and test share captured locals, such as the code and name to type.
 * MessageRecorder keeps the texts shown and hands out queued answers, so an answer is queued
 * before the step that asks.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "MasterFixture.h"
#include "PickTargets.h"
#include "Query.h"
#include "RecordBinder.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_dw.h"
#include "Tfrm_dw1.h"
#include "Tfrm_zyda.h"
#include "Tfrm_zydacx.h"
#include "Tfrm_zyzl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace MasterFixture;

namespace {
SimpleMasterList* list(const QString& className)
{
    auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window(className));
    l->show();
    return l;
}

// Add and change being enabled together is taken as the sign that the list has left editing,
// whether the entry was saved or given up.
bool browsing(SimpleMasterList* l)
{
    return l->ToolButton1->isEnabled() && l->ToolButton3->isEnabled();
}

// One row per list. The copy query has no where clause, so it relies on the row's document being
// the sole record in its table.
void members()
{
    QTest::addColumn<QString>("listClass");
    QTest::addColumn<QString>("emptyName");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("document");  // a document naming record 01 as 旧名
    QTest::addColumn<QString>("copy");      // the name the document keeps
    QTest::newRow("warehouses") << "Tfrm_ckda" << "仓库名称不能为空！" << "该仓库已被使用，不能删除！"
                                << "insert into ywhz (dh, djlx, rq, ckid1, ck1) values ('DB2026120001', '16', '2026-12-01', '01', '旧名')"
                                << "select ck1 from ywhz";
    // This document goes into wxhz while the others go into ywhz, which is why wholeRound empties
    // both tables before its second delete.
    QTest::newRow("departments") << "Tfrm_bmda" << "部门名称不能为空！" << "该部门已被使用，不能删除！"
                                 << "insert into wxhz (dh, rq, bmid, bm) values ('WX2026120001', '2026-12-01', '01', '旧名')"
                                 << "select bm from wxhz";
    QTest::newRow("employees") << "Tfrm_zyda" << "职员名称不能为空！" << "该职员已被使用，不能删除！"
                               << "insert into ywhz (dh, djlx, rq, jbrid, jbr) values ('CG2026120001', '06', '2026-12-01', '01', '旧名')"
                               << "select jbr from ywhz";
    QTest::newRow("accounts") << "Tfrm_yhzh" << "帐户名称不能为空！" << "该帐户已被使用，不能删除！"
                              << "insert into ywhz (dh, djlx, rq, yhzhid, yhzh) values ('FK2026120001', '08', '2026-12-01', '01', '旧名')"
                              << "select yhzh from ywhz";
}
} // namespace

class SimpleMastersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void wholeRound_data() { members(); }
    // Takes one record through its life: added, protected against bad entries, renamed, refused
    // for deletion while in use, then deleted. The steps build on each other, so record 01 from
    // the first add must survive until the last delete.
    void wholeRound()
    {
        QFETCH(QString, listClass);
        QFETCH(QString, emptyName);
        QFETCH(QString, inUse);
        QFETCH(QString, document);
        QFETCH(QString, copy);
        TestAccountSet set;
        Database& db = set.db();
        MessageRecorder messages;
        SimpleMasterList* l = list(listClass);
        // Table and name column come from the list itself, so the same SQL checks serve every row
        // of members().
        const QString table = l->info().table;
        const QString nameColumn = l->info().nameColumn;

        // Each entry is typed, saved, and given up when the save was refused.
        QString code, name;
        // Holds what the editor allowed at its latest opening: true after an add, false after a
        // change.
        bool codeEnabled = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<SimpleMasterEditor*>(d);
            codeEnabled = e->codeEdit->isEnabled();
            // On a change the code box is disabled and the code variable still holds 01 from the
            // last add, so it is not typed.
            if (e->codeEdit->isEnabled())
                e->codeEdit->setText(code);
            e->nameEdit->setText(name);
            e->BitBtn1Click();
            // An editor still visible after saving means the entry was refused. Closing it asks
            // whether to stop adding, so the Yes must be queued first.
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        // Sets the captured values before the click, because the callback reads them while the
        // click is still running.
        const auto add = [&](const QString& c, const QString& n) {
            code = c;
            name = n;
            l->ToolButton1Click();
        };
        // The spaces around the code are dropped on saving: the query below finds the record under
        // '01'.
        add(" 01 ", "旧名");
        QVERIFY(codeEnabled);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar(QString("select %1 from %2 where bh = '01'").arg(nameColumn, table)).toString(), QString("旧名"));
        // Three entries are refused in turn: no code, a name of blanks only, and a code already
        // taken. Each leaves two texts, the refusal and the question on closing, hence six in the
        // list below.
        add("", "甲");
        add("02", "  ");
        add("01", "乙");
        QCOMPARE(messages.texts(), (QStringList{"编号不能为空,请重输！", "是否停止新增并退出！", emptyName,
                                                "是否停止新增并退出！", "编号不能重复！", "是否停止新增并退出！"}));
        // Box 1 is the question that followed the first refusal; box 0 is the refusal itself.
        QCOMPARE(messages.boxes().value(1).caption, QString("提示"));
        QCOMPARE(messages.boxes().value(1).icon, Messages::Icon::Information);
        // The given-up entries leave nothing behind: one row in the table here and one in the
        // list's dataset below.
        QCOMPARE(db.scalar("select count(*) from " + table).toInt(), 1);
        QVERIFY(browsing(l));
        QCOMPARE(l->dataSet->recordCount(), 1);

        // A change: the code stays, the name reaches the document.
        db.exec(document);
        messages.clear();
        name = " 新名 ";
        l->ToolButton3Click();
        QVERIFY(!codeEnabled);
        QCOMPARE(messages.texts(), QStringList{});
        QVERIFY(browsing(l));
        // The document was inserted with 旧名 and now reads 新名, so saving the change renamed the
        // copy too and trimmed the typed blanks.
        QCOMPARE(db.scalar(copy).toString(), QString("新名"));

        // The delete is refused while the document names the record.
        messages.queue(Messages::Answer::Yes);
        // The queued Yes answers the question; the refusal comes after it, so being in use is
        // reported only once the user has confirmed.
        l->ToolButton2Click();
        QCOMPARE(messages.texts(), (QStringList{"是否删除！", inUse}));
        QCOMPARE(db.scalar("select count(*) from " + table).toInt(), 1);
        db.exec("delete from ywhz");
        db.exec("delete from wxhz");
        messages.queue(Messages::Answer::Yes);
        l->ToolButton2Click();
        QCOMPARE(db.scalar("select count(*) from " + table).toInt(), 0);
        QVERIFY(l->dataSet->isEmpty());

        // On an empty list 修改 and 删除 do nothing.
        messages.clear();
        l->ToolButton3Click();
        l->ToolButton2Click();
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(browsing(l));
    }

    void accountEditorAsksWithAWarning()
    {
        TestAccountSet set;
        MessageRecorder messages;
        SimpleMasterList* l = list("Tfrm_yhzh");
        bool stayed = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<SimpleMasterEditor*>(d);
            e->codeEdit->setText("01");
            // No answer is queued here, and the question then counts as No, so the editor stays
            // open.
            e->BitBtn2Click();  // No
            stayed = e->isVisible();
            messages.queue(Messages::Answer::Yes);
            e->BitBtn2Click();
            return 0;
        });
        l->ToolButton1Click();
        QVERIFY(stayed);
        QCOMPARE(messages.boxes().size(), 2);
        // The cancel button asks under 警告, whereas closing the same editor in wholeRound asks
        // under 提示.
        QCOMPARE(messages.boxes().at(0).caption, QString("警告"));
        QCOMPARE(messages.boxes().at(0).text, QString("是否停止新增并退出！"));
        QVERIFY(browsing(l));
        QVERIFY(l->dataSet->isEmpty());
    }

    void employeeEditorAndFilter()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into bmda (bh, mc) values ('03', '维修车间'), ('04', '配件部')");
        // The doubled quotes are SQL escapes, so 001 is named O'Neil and 002 has a quote in bz
        // alone. The filter below must therefore find 001 and leave out 002.
        db.exec("insert into zyda (bh, xm, xb, bmbh, bmmc, bz) values ('001', 'O''Neil', '男', '03', '维修车间', ''),"
                " ('002', '李梅', '女', '04', '配件部', 'O''K')");
        MessageRecorder messages;
        auto* l = qobject_cast<Tfrm_zyda*>(list("Tfrm_zyda"));
        // One driver serves both dialogs and tells them apart by type: the editor from the add
        // button and the filter from ToolButton4.
        ModalDriver driver([&](QDialog* d) {
            if (auto* e = qobject_cast<Tfrm_zyzl*>(d)) {
                e->codeEdit->setText("003");
                e->nameEdit->setText("刘强");
                e->xbBox->setCurrentText("男");
                // Only the department code is chosen; the stored bmmc of 维修车间 checked below has to
                // come from the matching department.
                RecordBinder::setLookupCode(e->bmbhBox, "03");
                e->BitBtn1Click();
            } else if (auto* f = qobject_cast<Tfrm_zydacx*>(d)) {
                f->Edit2->setText("'");  // a quote in the name
                f->BitBtn1Click();
            }
            return 0;
        });
        l->ToolButton1Click();
        QCOMPARE(db.scalar("select xb || '/' || bmbh || '/' || bmmc from zyda where bh = '003'").toString(),
                 QString("男/03/维修车间"));
        l->ToolButton4Click();
        QStringList found;
        // first() and next() return whether there is a row to stand on, so an empty result skips
        // the loop.
        for (bool more = l->dataSet->first(); more; more = l->dataSet->next())
            found << l->dataSet->str("bh");
        QCOMPARE(found, QStringList{"001"});
        QVERIFY(messages.texts().isEmpty());
    }

    void browsePick_data()
    {
        QTest::addColumn<QString>("listClass");
        QTest::addColumn<QString>("master");
        QTest::newRow("warehouses") << "Tfrm_ckda" << "ckda";
        QTest::newRow("departments") << "Tfrm_bmda" << "bmda";
        QTest::newRow("employees") << "Tfrm_zyda" << "zyda";
    }
    void browsePick()
    {
        QFETCH(QString, listClass);
        QFETCH(QString, master);
        TestAccountSet set;
        Database& db = set.db();
        // Employees keep the name in xm, the other two lists in mc.
        db.exec(QString("insert into %1 (bh, %2) values ('01', '甲'), ('02', '乙')").arg(master, master == "zyda" ? "xm" : "mc"));
        // Registers a target just for this test: a pick under the key test_header writes code and
        // name to ckid1 and ck1 of ado_test_header.
        PickTargets::addHeaderTarget(master, "test_header", {"ado_test_header", "ckid1", "ck1"});
        Query* header = dm->query("ado_test_header");
        // The condition is never true, so the query yields the columns without rows; the appended
        // row is what the pick fills in.
        header->open("select * from ywhz where 1 = 0");
        header->append();
        header->post();
        MessageRecorder messages;
        // Fetched without list(), since showAsPicker below does the showing.
        auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window(listClass));
        bool unknownKeyIgnored = false;
        bool closed = false;
        QString hint;
        ModalDriver driver([&](QDialog*) {
            hint = l->DBGridEh1->toolTip();
            l->dataSet->locate("bh", "02");
            // A key with no registered target must leave the list open and the header untouched;
            // the known key set next then picks from the same row.
            G.PickTarget = "nosuch";
            emit l->DBGridEh1->rowDoubleClicked(1);
            unknownKeyIgnored = l->isVisible() && header->value("ckid1").isNull();
            G.PickTarget = "test_header";
            emit l->DBGridEh1->rowDoubleClicked(1);
            closed = !l->isVisible();
            return 0;
        });
        l->showAsPicker();
        QCOMPARE(hint, QString("双击或回车选择"));
        QVERIFY(unknownKeyIgnored);
        QVERIFY(closed);
        QCOMPARE(header->str("ckid1") + "/" + header->str("ck1"), QString("02/乙"));
    }

    void warehouseListEndsTheReceivingSidePick()
    {
        TestAccountSet set;
        auto* l = list("Tfrm_ckda");
        G.PickTarget = "spdbd1";
        // Leaving the list without a pick sets the key from spdbd1 back to spdbd.
        l->ToolButton6Click();
        QCOMPARE(G.PickTarget, QString("spdbd"));
        QVERIFY(!l->isVisible());
    }

    void units()
    {
        TestAccountSet set;
        Database& db = set.db();
        MessageRecorder messages;
        auto* w = shown<Tfrm_dw>();
        QString typed;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_dw1*>(d);
            e->DBEdit1->setText(typed);
            e->BitBtn1Click();
            // After a refusal the dialog is still open and has to be cancelled, or the unfinished
            // unit would stay in the list.
            if (e->isVisible())
                e->BitBtn2Click();  // 取消 drops the new unit
            return 0;
        });
        // The first name is saved trimmed as 个, the blanks are refused as empty, the second 个 as a
        // duplicate, and 箱 is saved: two messages and two units.
        for (const char* name : {" 个 ", "   ", "个", "箱"}) {
            typed = QString::fromUtf8(name);
            w->BitBtn1Click();
        }
        QCOMPARE(messages.texts(), (QStringList{"请输入数据！", "有重名记录存在，请重输！"}));
        QCOMPARE(column(db, "select mc from dw order by mc"), (QStringList{"个", "箱"}));
        QCOMPARE(w->ado_dw->recordCount(), 2);
        messages.clear();
        QVERIFY(w->ado_dw->locate("mc", "个"));
        w->BitBtn2Click();  // no question
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(column(db, "select mc from dw"), QStringList{"箱"});
    }
};

LC_TEST(SimpleMastersTest)
#include "SimpleMastersTest.moc"

#include "CashFixture.h"
#include "CategoryTree.h"
#include "GlobalState.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_szxm.h"
#include "Tfrm_szzhqc.h"
#include "Tfrm_szzhqclb.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

LC_BOTH_BACKENDS

using namespace CashFixture;

namespace {
bool selectNode(QTreeWidget* view, const QString& code)
{
    QTreeWidgetItem* node = code.isEmpty() ? view->topLevelItem(0) : CategoryTree::findNode(view, code);
    if (!node)
        return false;
    view->setCurrentItem(node);
    return true;
}

QString rows(Database& db, const QString& sql)
{
    QStringList values;
    QSqlQuery q = db.run(sql);
    while (q.next())
        values << q.value(0).toString();
    return values.join(' ');
}

// The stored opening rows as "account/name/amount/number/kind/maker/audited", by id.
QString openings(Database& db)
{
    Query q(&db);
    q.open("select * from ywhz order by id");
    QStringList list;
    for (q.first(); !q.eof(); q.next())
        list << QStringList{q.str("yhzhid"), q.str("yhzh"), QString::number(q.field("je").asFloat()), q.str("dh"),
                            q.str("djlx"), q.str("zdr"), QString::number(q.field("sh").asInteger())}
                    .join('/');
    return list.join(' ');
}

Tfrm_szxm* itemsWindow()
{
    auto* w = WindowRegistry::instance<Tfrm_szxm>();
    w->show();
    return w;
}

// The opening-balance editor as the list opens it: shown (its show handler has run) and driven by
// the callback while the list waits.
void openEditor(const std::function<void()>& press, const std::function<void(Tfrm_szzhqc*)>& drive)
{
    ModalDriver editor([&](QDialog* d) {
        if (auto* e = qobject_cast<Tfrm_szzhqc*>(d))
            drive(e);
        return 0;
    });
    press();
}
} // namespace

class CashMastersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // The item file: a top-level item's code is its own, a sub-item's its parent's followed by its
    // own; a new name reaches the other income and expense lines of the item and nothing else; a
    // parent cannot go, a leaf goes even when lines name it.
    void itemFile()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into ywmx (dh, djlx, bh, mc) values ('QS1', '20', '0201', '房租'), ('QZ1', '21', '0201', '房租'),"
                " ('CG1', '06', '0201', '房租'), ('QZ2', '21', '0101', '租金收入')");
        MessageRecorder messages;
        Tfrm_szxm* w = itemsWindow();
        QCOMPARE(w->windowTitle(), QString("收支项目"));

        QVERIFY(selectNode(w->TreeView1, ""));
        w->ToolButton1Click();
        w->ado_szxm->setValue("bjbm", "03");
        w->ado_szxm->setValue("flmc", "营业费用");
        w->ToolButton4Click();
        QVERIFY(selectNode(w->TreeView1, "02"));
        w->ToolButton1Click();
        w->ado_szxm->setValue("bjbm", "02");
        w->ado_szxm->setValue("flmc", "水电费");
        w->ToolButton4Click();
        QCOMPARE(rows(db, "select bm || '/' || sjbm from szfl where bm in ('03', '0202') order by bm"), QString("0202/02 03/0"));

        QVERIFY(selectNode(w->TreeView1, "02"));
        QVERIFY(w->ado_szxm->locate("bm", "0201"));
        w->ToolButton3Click();
        w->ado_szxm->setValue("flmc", "房屋租金");
        w->ToolButton4Click();
        QCOMPARE(rows(db, "select dh || ':' || mc from ywmx order by dh"), QString("CG1:房租 QS1:房屋租金 QZ1:房屋租金 QZ2:租金收入"));

        messages.clear();
        QVERIFY(selectNode(w->TreeView1, "02"));
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"不能删除非末级分类！"});
        messages.clear();
        QVERIFY(selectNode(w->TreeView1, "0201"));
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(db.scalar("select count(*) from szfl where bm = '0201'").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywmx where bh = '0201'").toInt(), 3);
        w->hide();
    }

    // The item file as the browse picker: the item it stands on goes to the current line of the
    // document that asked, with the amount back to 0; for any other caller nothing is written.
    // 保存 clicked while the name is still in the cell editor stores the name typed there.
    void itemNamedInTheOpenEditor()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        Tfrm_szxm* w = itemsWindow();
        QVERIFY(KeyScript::activate(w));
        QVERIFY(selectNode(w->TreeView1, ""));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);
        KeyScript::type("09");
        GridCells::click(w->TabSheet1->DBGridEh1, w->ado_szxm->row(), "flmc");
        KeyScript::type("杂项");
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(rows(db, "select flmc from szfl where bm = '09'"), QString("杂项"));

        QVERIFY(selectNode(w->TreeView1, ""));
        QVERIFY(w->ado_szxm->locate("bm", "09"));
        QTest::mouseClick(w->ToolButton3, Qt::LeftButton);
        auto* editor = qobject_cast<QLineEdit*>(KeyScript::focused());
        QVERIFY(editor);
        editor->selectAll();
        KeyScript::type("其他");
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(rows(db, "select flmc from szfl where bm = '09'"), QString("其他"));
        w->hide();
    }

    void itemFileAsPicker_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        QTest::newRow("other income") << "qtsrd" << "0102:利息收入:0";
        QTest::newRow("other expense") << "qtzcd" << "0102:利息收入:0";
        QTest::newRow("a goods document") << "cgd" << "A1:机油:25";
    }
    void itemFileAsPicker()
    {
        QFETCH(QString, key);
        QFETCH(QString, line);
        TestAccountSet set;
        addMasters(set.db());
        Query* lines = Tfrm_szxm::itemLineTarget(key) ? Tfrm_szxm::itemLineTarget(key) : dm->query("ado_cgdmx");
        lines->open("select * from ywmx where 1 <> 1");
        lines->append();
        lines->setValue("bh", "A1");
        lines->setValue("mc", "机油");
        lines->setValue("je", 25);
        G.PickTarget = key;
        Tfrm_szxm* w = itemsWindow();
        QVERIFY(w->ado_szxm->locate("bm", "0102"));
        w->daxz();
        QCOMPARE(lines->str("bh") + ":" + lines->str("mc") + ":" + QString::number(lines->field("je").asFloat()), line);
        QCOMPARE(lines->field("zk").asInteger(), line.startsWith("A1") ? 0 : 100);
        G.PickTarget.clear();
        w->hide();
        lines->close();
    }

    // The opening balances: an account is required, a missing amount stores 0, each entry is its
    // own row (two of one account both stay), another operator's row can be neither changed nor
    // deleted, and an abandoned entry leaves nothing behind.
    void openingBalances()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_szzhqclb>();
        list->show();

        openEditor([&] { list->ToolButton1Click(); }, [&](Tfrm_szzhqc* e) {
            e->BitBtn1Click();  // no account
            QCOMPARE(messages.texts(), QStringList{"帐户不能为空！"});
            e->DBLookupComboboxEh1->setCurrentIndex(e->DBLookupComboboxEh1->findText("现金"));
            e->BitBtn1Click();
        });
        // The second by keys alone: the account by the arrow key, Enter through amount and remark
        // to 确定, and Enter on it.
        openEditor([&] { list->ToolButton1Click(); }, [&](Tfrm_szzhqc* e) {
            e->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(e));
            QCOMPARE(QApplication::focusWidget(), e->DBLookupComboboxEh1);
            QTest::keyClick(e->DBLookupComboboxEh1, Qt::Key_Down);
            QTest::keyClick(e->DBLookupComboboxEh1, Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), "1200.5");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e->DBEditEh2);
            e->DBEditEh2->setText("保险柜");
            QTest::keyClick(e->DBEditEh2, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e->BitBtn1);
            QTest::keyClick(e->BitBtn1, Qt::Key_Return);
        });
        QCOMPARE(openings(db), QString("01/现金/0//04/%1/0 01/现金/1200.5//04/%1/0").arg(G.LoginUserName));
        QCOMPARE(list->ado_szzhqc->recordCount(), 2);

        // Abandoned: Yes leaves no row, No keeps the editor open with what was typed.
        messages.clear();
        openEditor([&] { list->ToolButton1Click(); }, [&](Tfrm_szzhqc* e) {
            e->DBLookupComboboxEh1->setCurrentIndex(e->DBLookupComboboxEh1->findText("工商银行"));
            messages.queue(Messages::Answer::No);
            QVERIFY(!e->close());
            QCOMPARE(e->DBLookupComboboxEh1->currentText(), QString("工商银行"));
            messages.queue(Messages::Answer::Yes);
            QVERIFY(e->close());
        });
        QCOMPARE(messages.texts(), QStringList({"是否停止当前操作并退出？", "是否停止当前操作并退出？"}));
        QCOMPARE(db.scalar("select count(*) from ywhz").toInt(), 2);
        QCOMPARE(list->ado_szzhqc->recordCount(), 2);
        QCOMPARE(db.scalar("select count(*) from sjlog where title = '进入收支帐户期初'").toInt(), 3);

        // A change of one's own row; another operator's row is refused both ways.
        QVERIFY(list->ado_szzhqc->locate("je", 1200.5));
        openEditor([&] { list->ToolButton3Click(); }, [&](Tfrm_szzhqc* e) {
            QCOMPARE(e->DBEditEh2->text(), QString("保险柜"));
            e->DBEditEh1->setText("1300");
            e->BitBtn1Click();
        });
        QCOMPARE(db.scalar("select sum(je) from ywhz where djlx = '04'").toDouble(), 1300.0);
        db.exec("update ywhz set zdr = '别人' where je = 0");
        list->reload();
        QVERIFY(list->ado_szzhqc->locate("je", 0));
        messages.clear();
        list->ToolButton3Click();
        list->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList({"不能修改别人填制的单据！", "不能删除别人填制的单据！"}));
        QVERIFY(list->ado_szzhqc->locate("je", 1300));
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(rows(db, "select zdr from ywhz"), QString("别人"));
        list->hide();
    }
};

LC_TEST(CashMastersTest)
#include "CashMastersTest.moc"

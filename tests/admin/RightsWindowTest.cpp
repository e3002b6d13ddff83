/*
 * Drives the rights window on a test account set and compares the same grants in different places:
 * the check states of the tree, the xz column of qxfp and the enabled state of a main-window menu
 * item. The helpers seed user 002, move the grid's dataset to a user and find tree nodes by code.
 * The tests then toggle nodes, press the save button and read the rows back with SQL. Rows altered
 * by SQL are altered before the user is selected, because the selection is what brings them into
 * the tree.
 */
#include "CheckTree.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "Tfrm_qxfp.h"
#include "WindowRegistry.h"

#include <QAction>

LC_BOTH_BACKENDS

namespace {
// Null when the tree has no node with the code. The callers here pass the result on unchecked, so
// a test must use codes that exist in qxmx.
QTreeWidgetItem* node(Tfrm_qxfp* w, const QString& code)
{
    const auto nodes = w->RzCheckTree1->nodesWithCode(code);
    return nodes.isEmpty() ? nullptr : nodes.first();
}

Qt::CheckState stateOf(Tfrm_qxfp* w, const QString& code)
{
    return w->RzCheckTree1->state(node(w, code));
}

// An invalid QVariant means that there is no row, whereas toInt() would give the same 0 as for a
// withdrawn right. Test isValid() where the difference matters.
QVariant grant(Database& db, const QString& user, const QString& code)
{
    return db.scalar("select xz from qxfp where xmid = :u and id = :c", {{"u", user}, {"c", code}});
}

// The rights window on user 002, who holds every right but those the test changes.
Tfrm_qxfp* openOn002(Database& db)
{
    db.exec("insert into users (bm, name) values ('002', '张会计')");
    // One row for each entry of the catalogue: id takes its code, qxmx its name, and xz = 1 grants
    // it.
    db.exec("insert into qxfp (id, xmid, qxmx, xz) select bm, '002', qxmc, 1 from qxmx");
    auto* w = WindowRegistry::instance<Tfrm_qxfp>();
    w->show();
    return w;
}

// Moves the dataset and then calls the click handler directly, as a click on the row would. Moving
// without the click is covered by keyboardMoveShowsTheOtherUser.
void selectUser(Tfrm_qxfp* w, const QString& code)
{
    QVERIFY(dm->ado_qxfp->locate("bm", code));
    w->DBGridEh1CellClick();
}
} // namespace

class RightsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void treeHasTheShapeOfTheCodes()
    {
        TestAccountSet set;
        auto* w = WindowRegistry::instance<Tfrm_qxfp>();
        w->show();
        QTreeWidgetItem* root = w->RzCheckTree1->topLevelItem(0);
        QCOMPARE(w->RzCheckTree1->topLevelItemCount(), 1);
        QCOMPARE(root->text(0), QString("权限分配"));
        QCOMPARE(root->childCount(), 8);
        QCOMPARE(CheckTree::code(root->child(0)), QString("01"));
        QCOMPARE(root->child(0)->text(0), QString("采购管理"));
        const auto nodes = w->RzCheckTree1->nodes();
        // The extra one is the root, which has no row in qxmx.
        QCOMPARE(nodes.size(), 1 + set.db().scalar("select count(*) from qxmx").toInt());
        for (QTreeWidgetItem* n : nodes.mid(1)) {
            const QString code = CheckTree::code(n);
            // Each level adds two digits, so a parent's code is the child's without its last two:
            // 010101 hangs below 0101. A two-digit code such as 01 hangs below the root, whose
            // code is empty.
            QCOMPARE(CheckTree::code(n->parent()), code.size() == 2 ? QString() : code.left(code.size() - 2));
        }
        // Children in code order.
        QCOMPARE(CheckTree::code(node(w, "0101")->child(0)), QString("010101"));
    }

    void showsTheUsersRights()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("update qxfp set xz = 0 where xmid = '001' and id = '010102'");  // another user's rows stay apart
        auto* w = openOn002(db);
        // Three ways of not holding a right follow: xz is 0, xz is null, or the row is missing.
        // Each must show as unchecked.
        db.exec("update qxfp set xz = 0 where xmid = '002' and id = '010102'");
        db.exec("update qxfp set xz = null where xmid = '002' and id = '010103'");
        db.exec("delete from qxfp where xmid = '002' and id = '010201'");
        db.exec("update qxfp set xz = 0 where xmid = '002' and id in ('0103', '03')");  // a parent's own row
        selectUser(w, "002");
        QCOMPARE(stateOf(w, "010101"), Qt::Checked);
        QCOMPARE(stateOf(w, "010102"), Qt::Unchecked);
        QCOMPARE(stateOf(w, "010103"), Qt::Unchecked);
        QCOMPARE(stateOf(w, "010201"), Qt::Unchecked);
        // A parent's state comes from its children: 010101 is checked and 010102 is not, so 0101
        // is partial, and so are 01 and the root above it.
        QCOMPARE(stateOf(w, "0101"), Qt::PartiallyChecked);
        QCOMPARE(stateOf(w, "01"), Qt::PartiallyChecked);
        QCOMPARE(stateOf(w, "0103"), Qt::Checked);  // its children say so
        QCOMPARE(stateOf(w, "0301"), Qt::Checked);
        QCOMPARE(stateOf(w, "03"), Qt::Checked);
        QCOMPARE(w->RzCheckTree1->state(w->RzCheckTree1->topLevelItem(0)), Qt::PartiallyChecked);
        // Going back to 001 must replace the whole tree: 010102 is off by that user's own row,
        // while 010103 is on although it is null for 002.
        selectUser(w, "001");
        QCOMPARE(stateOf(w, "010102"), Qt::Unchecked);
        QCOMPARE(stateOf(w, "010103"), Qt::Checked);
    }

    void togglingSpreadsAndSaveWritesTheTree()
    {
        TestAccountSet set;
        Database& db = set.db();
        auto* w = openOn002(db);
        // Leaves one node of the tree without a row, to see below that saving updates existing
        // rows and inserts none.
        db.exec("delete from qxfp where xmid = '002' and id = '010106'");
        selectUser(w, "002");
        CheckTree* tree = w->RzCheckTree1;
        tree->toggle(node(w, "0102"));  // checked -> unchecked, with its branch
        QCOMPARE(stateOf(w, "010201"), Qt::Unchecked);
        QCOMPARE(stateOf(w, "01"), Qt::PartiallyChecked);
        tree->toggle(node(w, "010201"));  // one child back: the window's node is partly granted
        QCOMPARE(stateOf(w, "0102"), Qt::PartiallyChecked);
        tree->toggle(node(w, "0103"));
        tree->toggle(node(w, "0103"));  // partially -> checked... and a checked node unchecks
        tree->toggle(node(w, "02"));
        QCOMPARE(stateOf(w, "0201"), Qt::Unchecked);

        MessageRecorder messages;
        w->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(messages.boxes().first().caption, QString("提示"));
        QCOMPARE(grant(db, "002", "010201").toInt(), 1);
        QCOMPARE(grant(db, "002", "010202").toInt(), 0);
        QCOMPARE(grant(db, "002", "0102").toInt(), 1);  // partially checked counts as granted
        QCOMPARE(grant(db, "002", "01").toInt(), 1);
        QCOMPARE(grant(db, "002", "02").toInt(), 0);  // all below withdrawn: withdrawn too
        QCOMPARE(grant(db, "002", "0201").toInt(), 0);
        QVERIFY(!grant(db, "002", "010106").isValid());  // no row is made
        // Saving 002 must leave the rows of 001 alone, so that user still holds as many rights as
        // the catalogue has entries.
        QCOMPARE(db.scalar("select count(*) from qxfp where xmid = '001' and xz = 1").toInt(),
                 db.scalar("select count(*) from qxmx").toInt());
    }

    // User 001 is the one logged in. The same node is withdrawn first from 002 and then from 001,
    // and only the second save may disable N18. The order matters: once 001 has lost the right,
    // the check for 002 could no longer find the item enabled.
    void savingTheLoggedInUserAppliesAtOnce()
    {
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        auto* w = openOn002(db);
        MessageRecorder messages;

        selectUser(w, "002");
        w->RzCheckTree1->toggle(node(w, "0804"));
        w->BitBtn1Click();
        QVERIFY(main->item("N18")->isEnabled());  // another user's rights leave the menus alone

        selectUser(w, "001");
        w->RzCheckTree1->toggle(node(w, "0804"));
        w->BitBtn1Click();
        QVERIFY(!main->item("N18")->isEnabled());
        QVERIFY(w->isVisible());  // the window stays open
        QCOMPARE(grant(db, "001", "0804").toInt(), 0);
    }

    // Here locate changes the current record without DBGridEh1CellClick, so the tree has to follow
    // the record by itself. Node 0301 goes from unchecked for 002 to checked for 001, which shows
    // that the second move reloads it too.
    void keyboardMoveShowsTheOtherUser()
    {
        TestAccountSet set;
        Database& db = set.db();
        auto* w = openOn002(db);
        db.exec("update qxfp set xz = 0 where xmid = '002' and id = '0301'");
        dm->ado_qxfp->locate("bm", "002");  // no click: moved by the keyboard
        QCOMPARE(stateOf(w, "0301"), Qt::Unchecked);
        dm->ado_qxfp->locate("bm", "001");
        QCOMPARE(stateOf(w, "0301"), Qt::Checked);
    }
};

LC_TEST(RightsWindowTest)
#include "RightsWindowTest.moc"

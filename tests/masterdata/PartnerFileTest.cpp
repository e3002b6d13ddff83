/*
 * Drives the partner window and its editor, filter and picker dialogs through their own click
 * handlers, then checks the shown messages, the listed codes and the stored rows. Each test makes
 * its own TestAccountSet, seeds what it needs and sets G.PartnerKind, which decides the partners
 * the window lists. The click handlers block while a dialog is open, so a ModalDriver with the
 * dialog's script has to exist before the click, and results are carried out through captured
 * variables. MessageRecorder keeps message texts and gives queued answers, so an answer is queued
 * before the step that asks.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "Lookup.h"
#include "MasterFixture.h"
#include "PickTargets.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "RecordBinder.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_wldacx.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_wlzl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace MasterFixture;

namespace {
// Code 0101 exists in both wlfl and dxfl under different names, so a category mistaken for a
// region shows up as a wrong name in the saved row.
void seed(Database& db)
{
    category(db, "wlfl", "01", "0", "供应商");
    category(db, "wlfl", "0101", "01", "配件供应商");
    category(db, "wlfl", "02", "0", "客户");
    category(db, "dxfl", "01", "0", "上海");
    category(db, "dxfl", "0101", "01", "浦东新区");
    db.exec("insert into zyda (bh, xm) values ('006', '赵敏'), ('008', '周杰')");
}

Tfrm_wldwzl* partnerWindow(int kind = 2)
{
    // The kind travels through the global G, not as an argument, so it has to be in place before
    // the window is shown. The default 2 lists customers and suppliers alike.
    G.PartnerKind = kind;
    auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
    w->selectPage(w->TabSheet2);
    w->show();
    return w;
}

// Walks the query from its first record to its end, keeping its order; an empty result gives an
// empty list. The cursor is moved, so a caller that needs a certain record must locate it
// afterwards.
QStringList listed(Query* q)
{
    QStringList codes;
    for (bool more = q->first(); more; more = q->next())
        codes << q->str("bh");
    return codes;
}

// Fills the editor; a field left as "" stays empty.
void fill(Tfrm_wlzl* e, const QString& code, const QString& name, const QString& category, const QString& kind)
{
    e->DBEditEh1->setText(code);
    e->mcEdit->setText(name);
    // The category is chosen by code, whereas the kind below is chosen by its visible text.
    RecordBinder::setLookupCode(e->lxbmBox, category);
    e->sxBox->setCurrentText(kind);
}

// Leaves an editor that refused to save.
void giveUp(Tfrm_wlzl* e, MessageRecorder& messages)
{
    // A successful save closes the editor, so a driver can call this after each save attempt.
    // Returning early also keeps an unused Yes from being left for a later question.
    if (!e->isVisible())
        return;
    // Leaving an unsaved new record asks for confirmation, so the Yes must be queued before the
    // click. Without it the dialog could stay open and the click that opened it would not return.
    messages.queue(Messages::Answer::Yes);
    e->BitBtn3Click();
}
} // namespace

class PartnerFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row.
    void init() { LC_REQUIRE_BACKEND(); }

    // Adds, refuses a duplicate, renames, refuses a delete and finally deletes the same partner.
    // The steps build on each other's rows, so their order matters.
    void wholeRound()
    {
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        MessageRecorder messages;
        Tfrm_wldwzl* w = partnerWindow();
        // The node selected in the tree becomes the category preset of a new partner. The driver
        // reads that preset and saves with it, so the stored name 配件供应商 depends on it too.
        QVERIFY(selectNode(w->TreeView2, "0101"));

        // Captured by reference, so one driver serves both adds. The first code carries spaces and
        // must be stored as GY001; the second is GY001 itself and must collide with it.
        QString code = " GY001 ";
        QString preset;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wlzl*>(d);
            preset = RecordBinder::lookupCode(e->lxbmBox);
            fill(e, code, "博世配件公司", preset, "供应商");
            RecordBinder::setLookupCode(e->jbrBox, "006");
            RecordBinder::setLookupCode(e->dxbmBox, "0101");
            e->telEdit->setText("021-58881234");
            e->xyedEdit->setText("5000");
            e->BitBtn1Click();
            giveUp(e, messages);
            return 0;
        });
        w->ToolButton1Click();
        QCOMPARE(preset, QString("0101"));
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        // Codes picked in the boxes are stored together with their names, as in 006赵敏. In SQL a
        // null operand makes the whole concatenation null, so one missing column fails the
        // comparison.
        QCOMPARE(db.scalar("select mc || '/' || lxmc || '/' || sx || '/' || jbrbh || jbr || '/' || dxbm || dxfl || '/' || tel"
                           " from wldw where bh = 'GY001'").toString(),
                 QString("博世配件公司/配件供应商/供应商/006赵敏/0101浦东新区/021-58881234"));
        QCOMPARE(db.scalar("select xyed from wldw").toDouble(), 5000.0);

        messages.clear();
        code = "GY001";
        w->ToolButton1Click();
        // The first text is the refused save, the second is the question giveUp answers when it
        // leaves the editor.
        QCOMPARE(messages.texts(), (QStringList{"单位重复,请重输！", "是否停止新增,并退出！"}));
        QCOMPARE(db.scalar("select count(*) from wldw").toInt(), 1);
        QVERIFY(w->ToolButton1->isEnabled());

        // A new name reaches documents, repair orders and vehicles (owner and warranty unit).
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw) values ('CG2026120001', '06', '2026-12-01', 'GY001', '博世配件公司')");
        db.exec("insert into wxhz (dh, rq, wlid, wldw) values ('WX2026120001', '2026-12-01', 'GY001', '博世配件公司')");
        // The owner is another partner, K1, and only the warranty unit is GY001. The rename must
        // therefore change sbdw and leave wldw at 车主.
        db.exec("insert into clda (bh, wlid, wldw, sbdwid, sbdw) values ('C1', 'K1', '车主', 'GY001', '博世配件公司')");
        messages.clear();
        bool codeLocked = false;
        // The earlier driver is still in scope, and the checks below hold only if this newer one
        // handles the next dialog.
        ModalDriver changeDriver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wlzl*>(d);
            // Documents and vehicles refer to the partner by its code, so the code is locked on a
            // change and only the name can move.
            codeLocked = !e->DBEditEh1->isEnabled();
            e->mcEdit->setText("上海博世汽车配件销售有限公司");
            e->BitBtn1Click();
            giveUp(e, messages);
            return 0;
        });
        // The change and delete buttons act on the current record, so it is located first.
        QVERIFY(w->ado_wldw->locate("bh", "GY001"));
        w->ToolButton3Click();
        QVERIFY(codeLocked);
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        const QString name = "上海博世汽车配件销售有限公司";
        QCOMPARE(db.scalar("select wldw from ywhz").toString(), name);
        QCOMPARE(db.scalar("select wldw from wxhz").toString(), name);
        QCOMPARE(db.scalar("select wldw || '/' || sbdw from clda").toString(), "车主/" + name);

        // The delete is refused while a document names the partner.
        messages.clear();
        QVERIFY(w->ado_wldw->locate("bh", "GY001"));
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), (QStringList{"您确定要删除吗？删除后不可恢复！", "该单位已被使用，不能删除！"}));
        // All the rows that name GY001 go before the second attempt, which then has nothing to
        // refuse for.
        db.exec("delete from ywhz");
        db.exec("delete from wxhz");
        db.exec("delete from clda");
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(db.scalar("select count(*) from wldw").toInt(), 0);
    }

    // Each row spoils one field and fills the other three properly, so the first message can come
    // only from that field's check. The blank code is three spaces, which must count as empty.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank code") << "   " << "甲" << "0101" << "客户" << "编码不能为空,请重输！";
        QTest::newRow("no name") << "K1" << "" << "0101" << "客户" << "单位名称不能为空,请重输！";
        QTest::newRow("no category") << "K1" << "甲" << "" << "客户" << "所属分类不能为空,请选择！";
        QTest::newRow("no kind") << "K1" << "甲" << "0101" << "" << "属性不能为空,请选择！";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestAccountSet set;
        seed(set.db());
        MessageRecorder messages;
        Tfrm_wldwzl* w = partnerWindow();
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wlzl*>(d);
            fill(e, code, name, category, kind);
            e->BitBtn1Click();
            giveUp(e, messages);
            return 0;
        });
        w->ToolButton1Click();
        // Only the first message is compared, because giveUp adds the leave question after it.
        // value(0) gives an empty string if nothing was recorded, so the test fails instead of
        // reading past the list.
        QCOMPARE(messages.texts().value(0), message);
        QCOMPARE(set.db().scalar("select count(*) from wldw").toInt(), 0);
    }

    void clearScreenKeepsTheLists()
    {
        TestAccountSet set;
        seed(set.db());
        MessageRecorder messages;
        Tfrm_wldwzl* w = partnerWindow();
        QStringList after;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wlzl*>(d);
            fill(e, "K1", "甲", "0101", "客户");
            RecordBinder::setLookupCode(e->jbrBox, "008");
            RecordBinder::setLookupCode(e->dxbmBox, "0101");
            // A value of 1 is also acceptable in the credit field, which holds a number.
            for (QLineEdit* edit : {e->lxrEdit, e->faxEdit, e->telEdit, e->emailEdit, e->xyedEdit, e->dzEdit, e->bzEdit})
                edit->setText("1");
            e->BitBtn2Click();
            for (QLineEdit* edit : {e->DBEditEh1, e->mcEdit, e->lxrEdit, e->faxEdit, e->telEdit, e->emailEdit, e->xyedEdit,
                                    e->dzEdit, e->bzEdit})
                after << edit->text();
            after << RecordBinder::lookupCode(e->lxbmBox) << e->sxBox->currentText() << RecordBinder::lookupCode(e->jbrBox)
                  << RecordBinder::lookupCode(e->dxbmBox);
            giveUp(e, messages);
            return 0;
        });
        w->ToolButton1Click();
        // The first eight texts are emptied. The ninth, bzEdit, keeps its 1, and the four boxes
        // keep 0101, 客户, 008 and 0101.
        QCOMPARE(after, (QStringList{"", "", "", "", "", "", "", "", "1", "0101", "客户", "008", "0101"}));
    }

    void partnerKindNarrowsEveryList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QStringList>("category01");
        // Kind 0 drops K1 and kind 1 drops G1 and G2, while W1, being neither 客户 nor 供应商, stays in
        // each full list. W1 belongs to category 02, so it is missing from each list for 01.
        QTest::newRow("0 no customers") << 0 << QStringList{"G1", "G2", "W1"} << QStringList{"G1", "G2"};
        QTest::newRow("1 no suppliers") << 1 << QStringList{"K1", "W1"} << QStringList{"K1"};
        QTest::newRow("2 everyone") << 2 << QStringList{"G1", "G2", "K1", "W1"} << QStringList{"G1", "G2", "K1"};
        QTest::newRow("3 after a document closed") << 3 << QStringList{"G1", "G2", "K1", "W1"}
                                                   << QStringList{"G1", "G2", "K1"};
    }
    void partnerKindNarrowsEveryList()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, all);
        QFETCH(QStringList, category01);
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        // A second child of 01. G1 is stored on 01 itself and G2 on 0102, so selecting 01 must
        // take in the node and its children.
        category(db, "wlfl", "0102", "01", "油品供应商");
        db.exec("insert into wldw (bh, mc, sx, lxbm) values ('G1', '甲', '供应商', '01'), ('G2', '乙', '供应商', '0102'),"
                " ('K1', '丙', '客户', '0101'), ('W1', '丁', '往来', '02')");
        MessageRecorder messages;
        Tfrm_wldwzl* w = partnerWindow(kind);
        QCOMPARE(listed(w->ado_wldw), all);
        QVERIFY(selectNode(w->TreeView2, "01"));  // 01 and the categories below it
        QCOMPARE(listed(w->ado_wldw), category01);
        QVERIFY(selectNode(w->TreeView2, ""));
        QCOMPARE(listed(w->ado_wldw), all);
        // The footer under the name column counts the listed partners, for example 3 for kind 0.
        QCOMPARE(w->DBGridEh2->footerValue("mc"), QString::number(all.size()));
    }

    // A partner whose nature is empty or missing is neither customer nor supplier: the partner
    // file, its tree, its filter dialog, the quick search and the lookup of a typed name all list it
    // on both sides.
    void emptyNatureIsNeitherSide_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lookupKind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("0 no customers") << 0 << "gys" << QStringList{"E1", "G1", "N1"};
        QTest::newRow("1 no suppliers") << 1 << "kh" << QStringList{"E1", "K1", "N1"};
        QTest::newRow("2 everyone") << 2 << "wldw" << QStringList{"E1", "G1", "K1", "N1"};
    }
    void emptyNatureIsNeitherSide()
    {
        QFETCH(int, kind);
        QFETCH(QString, lookupKind);
        QFETCH(QStringList, expected);
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        // N1 has a null nature and E1 an empty one. In SQL a comparison such as sx <> '客户' is not
        // true for null, so a plain condition would lose N1 while keeping E1. All names begin with
        // 甲, so one search text can find each of them.
        db.exec("insert into wldw (bh, mc, sx, lxbm, lxmc) values ('G1', '甲供', '供应商', '01', '供应商'),"
                " ('K1', '甲客', '客户', '01', '供应商'), ('N1', '甲无', null, '01', '供应商'),"
                " ('E1', '甲空', '', '01', '供应商')");
        MessageRecorder messages;
        Tfrm_wldwzl* w = partnerWindow(kind);
        QCOMPARE(listed(w->ado_wldw), expected);
        QVERIFY(selectNode(w->TreeView2, "01"));
        QCOMPARE(listed(w->ado_wldw), expected);

        QStringList searched;
        // One driver serves both dialogs opened below; qobject_cast gives null for the wrong type
        // and so picks the branch. The picker's codes are copied while it is open, for comparison
        // after it closes.
        ModalDriver driver([&](QDialog* d) {
            if (auto* f = qobject_cast<Tfrm_wldacx*>(d)) {
                f->ComboBox1->setEditText("供应商");
                f->BitBtn1Click();
            } else if (auto* picker = qobject_cast<QuickSearchDialog*>(d)) {
                picker->Edit1->setText("甲");
                searched = listed(picker->dataSet);
            }
            return 0;
        });
        w->ToolButton5Click();
        QCOMPARE(listed(w->ado_wldw), expected);
        G.PickTarget.clear();
        WindowRegistry::open("Tfrm_wldwcx");
        // Only membership is compared here, so the codes are sorted into the order of the expected
        // list.
        searched.sort();
        QCOMPARE(searched, expected);

        // The lookup leaves its matches in dm->ado_xmcx and their number in G.LookupCount, and
        // both must agree with the window's list.
        QVERIFY(QuickLookup(lookupKind, "甲", "甲"));
        QCOMPARE(G.LookupCount, expected.size());
        QStringList looked = listed(dm->ado_xmcx);
        looked.sort();
        QCOMPARE(looked, expected);
    }

    // Two regions share code 0201 (苏州 first, 无锡 second). A partner stored with either opens in
    // 修改 with the region it names, by code and name, and a save that changes only 备注 keeps it;
    // the other region of the code chosen in the box is the one stored.
    void regionSharingItsCodeKept_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chosen");  // the region chosen in the box, or nothing
        QTest::addColumn<QString>("saved");
        QTest::newRow("the first region") << "苏州" << "" << "0201苏州";
        QTest::newRow("the second region") << "无锡" << "" << "0201无锡";
        QTest::newRow("the second region, the first chosen") << "无锡" << "苏州" << "0201苏州";
    }
    void regionSharingItsCodeKept()
    {
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        category(db, "dxfl", "02", "0", "江苏");
        category(db, "dxfl", "0201", "02", "苏州");
        category(db, "dxfl", "0201", "02", "无锡");
        db.exec("insert into wldw (bh, mc, sx, lxbm, lxmc, dxbm, dxfl) values ('K1', '客户甲', '客户', '0101', "
                "'配件供应商', '0201', :region)",
                {{"region", stored}});
        MessageRecorder messages;
        Tfrm_wldwzl* w = partnerWindow();
        QString shown;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wlzl*>(d);
            // Code and name are taken together, since 0201 alone cannot tell 苏州 from 无锡.
            shown = RecordBinder::lookupCode(e->dxbmBox) + e->dxbmBox->currentText();
            // The region is chosen by its text, because setLookupCode takes only the code the two
            // share. An unknown text gives index -1, which would clear the box.
            if (!chosen.isEmpty())
                e->dxbmBox->setCurrentIndex(e->dxbmBox->findText(chosen));
            e->bzEdit->setText("老客户");
            e->BitBtn1Click();
            giveUp(e, messages);
            return 0;
        });
        QVERIFY(w->ado_wldw->locate("bh", "K1"));
        w->ToolButton3Click();
        QCOMPARE(shown, "0201" + stored);
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(db.scalar("select dxbm || dxfl || '/' || bz from wldw where bh = 'K1'").toString(), saved + "/老客户");
    }

    void filterDialog()
    {
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        // The doubled quote is SQL escaping for O'Brien. K1 shares the name but is a customer in
        // another category, and G2 shares the category but not the name, so only G1 meets all
        // conditions.
        db.exec("insert into wldw (bh, mc, sx, lxmc, dz) values ('G1', 'O''Brien Parts', '供应商', '配件供应商', '浦东'),"
                " ('K1', 'O''Brien Taxi', '客户', '单位客户', '浦东'), ('G2', 'Bosch', '供应商', '配件供应商', '闵行')");
        MessageRecorder messages;
        Tfrm_wldwzl* w = partnerWindow(0);
        ModalDriver driver([&](QDialog* d) {
            auto* f = qobject_cast<Tfrm_wldacx*>(d);
            // The spaces, the lower case and the quote must all be coped with for G1 to be found.
            // The category below is likewise only a part of 配件供应商.
            f->Edit2->setText(" o'brien ");
            f->ComboBox1->setEditText("配件");
            f->BitBtn1Click();
            return 0;
        });
        w->ToolButton5Click();
        QCOMPARE(listed(w->ado_wldw), QStringList{"G1"});
    }

    void browsePick()
    {
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        db.exec("insert into wldw (bh, mc, sx) values ('G1', '甲公司', '供应商'), ('G2', '乙公司', '供应商')");
        // A stand-in for a caller whose header keeps the partner in other columns.
        PickTargets::addHeaderTarget("wldw", "test_sbdw", {"ado_test_clda", "sbdwid", "sbdw"});
        Query* header = dm->query("ado_test_clda");
        // The condition is never true, so the query opens with its columns but no rows. The
        // appended record starts with null fields for the pick to fill.
        header->open("select * from clda where 1 = 0");
        header->append();
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
        G.PartnerKind = 0;

        QString hint;
        bool closed = false;
        bool unknownKeyIgnored = false;
        // The window itself is shown as the modal dialog, so the script uses w and ignores its
        // argument. The hint is read here because it must be gone once picking ends.
        ModalDriver driver([&](QDialog*) {
            hint = w->DBGridEh2->toolTip();
            w->ado_wldw->locate("bh", "G2");
            G.PickTarget = "nosuch";  // a key the picker does not know: nothing happens
            w->sys_gysxz();
            unknownKeyIgnored = w->isVisible() && header->value("sbdwid").isNull();
            G.PickTarget = "test_sbdw";
            // Emitting the grid's signal takes the place of a real double-click. The pick must
            // copy G2 and 乙公司 into the two registered columns, then close the window.
            emit w->DBGridEh2->rowDoubleClicked(1);
            closed = !w->isVisible();
            return 0;
        });
        w->showAsPicker();
        QCOMPARE(hint, QString("双击或回车选择"));
        QVERIFY(unknownKeyIgnored);
        QVERIFY(closed);
        QCOMPARE(header->str("sbdwid") + "/" + header->str("sbdw"), QString("G2/乙公司"));
        // The target names sbdwid and sbdw, so the header's ordinary partner column has to stay
        // untouched.
        QVERIFY(header->value("wlid").isNull());
        QCOMPARE(w->DBGridEh2->toolTip(), QString());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it for
// the test to link.
LC_TEST(PartnerFileTest)
#include "PartnerFileTest.moc"

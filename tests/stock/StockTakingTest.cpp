#include "GlobalState.h"
#include "OtherSeat.h"
#include "StockFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_drcx.h"
#include "Tfrm_sppdd.h"
#include "CheckTree.h"
#include "DBControls.h"
#include "DocumentListWindow.h"

#include <QToolButton>

LC_BOTH_BACKENDS

using namespace StockFixture;

namespace {
int book(const QString& code, const QString& warehouse)
{
    return StockByWarehouse(dm->query("ado_slcx"), code, warehouse);
}

// A sheet of 一号库 counting A1 over its book (10 → 12) and A2 under it (8 → 5), at prices 2.5
// and 4, and A3 as booked.
Tfrm_sppdd* countedSheet(Database& db)
{
    addStock(db, "C1", "A1", 10);
    addStock(db, "C1", "A2", 8);
    addStock(db, "C1", "A3", 3);
    auto* sheet = WindowRegistry::instance<Tfrm_sppdd>();
    begin(*sheet);
    typeLine(*sheet, "A1", 12, 2.5, "sl2");
    typeLine(*sheet, "A2", 5, 4, "sl2");
    typeLine(*sheet, "A3", 3, 1, "sl2");
    return sheet;
}

// "kind:number-prefix:bh sl je|…" of the documents generated from the sheet.
QString generated(Database& db, const QString& sheet)
{
    Query docs(dm->ADOConnection1);
    docs.open("select h.djlx, h.dh, h.je, h.gb, h.sh, h.zdr, m.bh, m.sl, m.je as lje, m.sl1, m.sl2 from ywhz h"
              " join ywmx m on m.dh = h.dh and m.djlx = h.djlx where h.sppddh = :sheet order by h.djlx, m.id",
              {{"sheet", sheet}});
    Q_UNUSED(db);
    QStringList rows;
    for (docs.first(); !docs.eof(); docs.next())
        rows << docs.str("djlx") + ":" + docs.str("dh").left(2) + ":" + QString::number(docs.field("je").asFloat()) + ":"
                + QString::number(docs.field("gb").asInteger()) + QString::number(docs.field("sh").asInteger()) + ":"
                + docs.str("bh") + " " + QString::number(docs.field("sl").asInteger()) + " "
                + QString::number(docs.field("lje").asFloat()) + " " + QString::number(docs.field("sl1").asInteger()) + "/"
                + QString::number(docs.field("sl2").asInteger());
    return rows.join('|');
}

int sheetProcessed(Database& db, const QString& sheet)
{
    return db.scalar("select gb from ywhz where dh = :dh and djlx = '17'", {{"dh", sheet}}).toInt();
}

// The list of a kind standing on its only document.
DocumentWindow* standOnOnly(const QString& window)
{
    auto* w = StockFixture::window(window);
    Query* h = w->config().header;
    h->open("select * from ywhz where djlx = :kind order by rq, id", {{"kind", w->config().kind}});
    w->ReloadDocument();
    return w;
}
} // namespace

class StockTakingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // The sheet shows the book quantity beside the counted one, and the difference and its amount.
    void linesShowBookAndCount()
    {
        TestAccountSet set;
        addMasters(set.db());
        MessageRecorder messages;
        Tfrm_sppdd* sheet = countedSheet(set.db());
        Query* l = sheet->config().lines;
        QStringList rows;
        for (l->first(); !l->eof(); l->next())
            rows << QStringLiteral("%1 %2/%3 %4 %5").arg(l->str("bh")).arg(l->field("sl1").asInteger())
                        .arg(l->field("sl2").asInteger()).arg(l->field("sl").asInteger()).arg(l->field("je").asFloat());
        QCOMPARE(rows.join('|'), QString("A1 10/12 2 5|A2 8/5 -3 -12|A3 3/3 0 0"));
        QCOMPARE(messages.texts(), QStringList());
    }

    // 盈亏 writes one gain and one loss document whose quantities bring the book to the counts,
    // saves the sheet processed and locks it.
    void gainsAndLosses()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        Tfrm_sppdd* sheet = countedSheet(db);
        sheet->ToolButton11Click();
        QCOMPARE(messages.texts(), QStringList{"已生成盈亏单！"});
        QCOMPARE(sheet->editState(), DocumentWindow::EditState::Browse);
        const QString number = sheet->config().header->str("dh");
        QCOMPARE(generated(db, number), QString("18:PY:5:10:A1 2 5 10/12|19:PK:12:10:A2 3 12 8/5"));
        QCOMPARE(book("A1", "C1"), 12);
        QCOMPARE(book("A2", "C1"), 5);
        QCOMPARE(book("A3", "C1"), 3);
        QCOMPARE(sheetProcessed(db, number), 1);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx = '17' and dh = :dh", {{"dh", number}}), 3);

        // Changed again, the processed sheet takes no entry and cannot generate again.
        sheet->ToolButton3Click();
        QCOMPARE(sheet->editState(), DocumentWindow::EditState::Edit);
        QVERIFY(sheet->editorOf("ck")->isReadOnly());
        QVERIFY(!sheet->ToolButton11->isEnabled());
        QVERIFY(!sheet->ToolButton10->isEnabled());
        QVERIFY(sheet->ToolButton4->isEnabled());
        sheet->ToolButton11Click();
        QCOMPARE(count(db, "select count(*) from ywhz where djlx in ('18', '19')"), 2);
        sheet->ToolButton4Click();
        QCOMPARE(sheet->editState(), DocumentWindow::EditState::Browse);
    }

    // A sheet open in two windows: 盈亏 of the other workstation came first (stored meanwhile, or
    // still inside its transaction). This window's 盈亏 is refused, so the sheet keeps exactly
    // the one gain and loss pair, and the stock moves once.
    void generatedOnceFromTwoWindows_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("stored meanwhile") << false;
        QTest::newRow("inside its transaction") << true;
    }
    void generatedOnceFromTwoWindows()
    {
        QFETCH(bool, held);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        Tfrm_sppdd* sheet = countedSheet(db);
        sheet->ToolButton4Click();
        const QString number = sheet->config().header->str("dh");
        QCOMPARE(sheetProcessed(db, number), 0);
        sheet->ToolButton3Click();
        QVERIFY(sheet->ToolButton11->isEnabled());

        // The other window's 盈亏, as it writes the sheet and its pair.
        OtherSeat other(set, [number](Database& o) {
            o.exec("update ywhz set gb = 1 where djlx = '17' and dh = :dh and coalesce(gb, 0) = 0", {{"dh", number}});
            o.exec("insert into ywhz (dh, djlx, rq, ckid, ck, sppddh, gb, je) values"
                   " ('PY2026129999', '18', '2026-12-01', 'C1', '一号库', :dh, 1, 5),"
                   " ('PK2026129999', '19', '2026-12-01', 'C1', '一号库', :dh, 1, 12)",
                   {{"dh", number}});
        });
        if (held)
            other.letGoWhenThisSeatBegins(300);
        else
            QCOMPARE(other.finish(), QString());
        messages.clear();
        sheet->ToolButton11Click();
        QCOMPARE(other.finish(), QString());

        QCOMPARE(messages.texts(), QStringList{"单据状态已被其他工作站改变，请刷新后重试！"});
        // The window shows the sheet as the other window left it: processed, nothing to type over.
        QCOMPARE(sheet->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(sheet->config().header->field("gb").asInteger(), 1);
        QVERIFY(!sheet->config().header->hasPendingChanges() && !sheet->config().lines->hasPendingChanges());
        QCOMPARE(count(db, "select count(*) from ywhz where sppddh = :dh", {{"dh", number}}), 2);
        QCOMPARE(count(db, "select count(*) from ywhz where djlx in ('18', '19')"), 2);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx in ('18', '19')"), 0);
        QCOMPARE(sheetProcessed(db, number), 1);
        QCOMPARE(book("A1", "C1"), 10);
        QCOMPARE(book("A2", "C1"), 8);
    }

    // Deleting the generated documents reopens the sheet once neither is left: the gain first
    // leaves it processed, the loss then frees it; the sheet can then be changed and generate anew.
    void deletingThemUnlocksTheSheet()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        Tfrm_sppdd* sheet = countedSheet(db);
        sheet->ToolButton11Click();
        const QString number = sheet->config().header->str("dh");

        messages.queue(Messages::Answer::Yes);
        standOnOnly("Tfrm_pyrkd")->ToolButton2Click();
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '18'"), 0);
        QCOMPARE(sheetProcessed(db, number), 1);
        messages.queue(Messages::Answer::Yes);
        standOnOnly("Tfrm_pkckd")->ToolButton2Click();
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '19'"), 0);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx in ('18', '19')"), 0);
        QCOMPARE(sheetProcessed(db, number), 0);

        Query* h = sheet->config().header;
        h->open("select * from ywhz where djlx = '17' order by rq, id");
        sheet->ReloadDocument();
        messages.clear();
        sheet->ToolButton3Click();
        QVERIFY(!sheet->editorOf("ck")->isReadOnly());
        QVERIFY(sheet->ToolButton11->isEnabled());
        sheet->ToolButton11Click();
        QCOMPARE(messages.texts(), QStringList{"已生成盈亏单！"});
        QCOMPARE(count(db, "select count(*) from ywhz where sppddh = :dh", {{"dh", number}}), 2);
    }

    // When the second document cannot be written, neither is kept and the sheet stays as typed,
    // unprocessed and unsaved.
    void failureWritesNeither()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        Tfrm_sppdd* sheet = countedSheet(db);
        if (TestAccountSet::onPostgres()) {
            db.exec("create function no_loss() returns trigger language plpgsql as $$ begin raise exception 'locked'; end $$");
            db.exec("create trigger no_loss before insert on ywhz for each row when (new.djlx = '19') execute function no_loss()");
        } else {
            db.exec("create trigger no_loss before insert on ywhz when new.djlx = '19' begin select raise(abort, 'locked'); end");
        }
        sheet->ToolButton11Click();
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.last().startsWith("保存失败"));
        QCOMPARE(sheet->editState(), DocumentWindow::EditState::New);
        QCOMPARE(sheet->config().lines->recordCount(), 3);
        QCOMPARE(sheet->config().header->field("gb").asInteger(), 0);
        QCOMPARE(count(db, "select count(*) from ywhz where djlx in ('17', '18', '19')"), 0);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx in ('17', '18', '19')"), 0);
    }

    // Deleting the sheet takes its generated documents along, audited ones too; the list asks
    // the same question as the window.
    void deletingTheSheetDeletesThem_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("window") << "Tfrm_sppdd";
        QTest::newRow("list") << "Tfrm_sppddlb";
    }
    void deletingTheSheetDeletesThem()
    {
        QFETCH(QString, from);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        Tfrm_sppdd* sheet = countedSheet(db);
        sheet->ToolButton11Click();
        db.exec("update ywhz set sh = 1 where djlx = '18'");
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        if (from == "Tfrm_sppdd") {
            sheet->ToolButton2Click();
        } else {
            auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(from));
            list->reload();
            list->ToolButton2Click();
        }
        QCOMPARE(messages.texts(), QStringList{"本单对应盘点盈亏单也将同时删除，您确定删除？"});
        QCOMPARE(count(db, "select count(*) from ywhz where djlx in ('17', '18', '19')"), 0);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx in ('17', '18', '19')"), 0);
    }

    // 导入 asks for the warehouse first; 选择 drops the lines not saved and brings every goods of
    // the fully ticked categories with its book quantity.
    void importTickedCategories()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A2", 7);
        MessageRecorder messages;
        auto* sheet = WindowRegistry::instance<Tfrm_sppdd>();
        sheet->ToolButton1Click();
        ModalDriver dialogs([&](QDialog* d) {
            auto* import = qobject_cast<Tfrm_drcx*>(d);
            if (!import)
                return 0;
            CheckTree* tree = import->RzCheckTree1;
            for (QTreeWidgetItem* node : tree->nodesWithCode("02"))
                tree->setState(node, Qt::Checked);
            import->BitBtn1Click();
            return 1;
        });
        sheet->ToolButton10Click();
        QCOMPARE(messages.texts(), QStringList{"请先选择仓库！"});
        sheet->commitField("ck", "一号库");
        typeLine(*sheet, "A1", 1, 1, "sl2");
        sheet->ToolButton10Click();
        QCOMPARE(dialogs.shown(), QStringList{"Tfrm_drcx"});
        Query* l = sheet->config().lines;
        QStringList rows;
        for (l->first(); !l->eof(); l->next())
            rows << l->str("bh") + ":" + QString::number(l->field("sl1").asInteger()) + "/"
                    + QString::number(l->field("sl2").asInteger());
        QCOMPARE(rows.join('|'), QString("A2:7/7|A3:0/0"));
    }
};

LC_TEST(StockTakingTest)
#include "StockTakingTest.moc"

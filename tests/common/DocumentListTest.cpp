/*
 * Drives a document list and its query dialog against real tables, with a new account set for each
 * test. SampleList and SampleQuery are both configured on the query ado_cgd, so a test can set the
 * filters in the dialog and read the outcome from that query. Tests call the button handlers
 * directly: ModalDriver acts on the windows these open, while MessageRecorder hands out queued
 * answers and keeps the message texts for comparison. The account set is made before the list, so
 * it is also destroyed after it.
 */
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "GlobalState.h"
#include "SampleDocument.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

LC_BOTH_BACKENDS

namespace {
class SampleList : public DocumentListWindow {
public:
    SampleList()
    {
        DocumentListConfig c;
        // The kind limits the list to its own documents: of the five rows from addReceipts it
        // shows four and leaves out the one of kind 07.
        c.kind = "06";
        c.caption = "采购入库单列表";
        c.key = "cgdlb";
        c.rightStem = "0102";
        c.order = "rq, dh";
        c.logTitle = "进入采购单";
        // This name and the one in queryDialog are keys of WindowRegistry, so they must match the
        // names used in registerSamples.
        c.documentWindow = "SampleDocument";
        c.queryDialog = "SampleQuery";
        c.header = dm->query("ado_cgd");
        c.headerSource = new DataSource(c.header, this);
        c.columns = {{"rq", "日期"}, {"dh", "单号"}, {"wldw", "供应商"}, {"je", "金额", 80, true, "#,##0.00"}};
        c.rules.referencedChangeMessage = "单据已被结算，不能修改！";
        c.rules.referencedDeleteMessage = "单据已被结算，不能删除！";
        setupList(c);
    }
};

class SampleQuery : public DocumentQueryDialog {
public:
    SampleQuery()
    {
        DocumentQueryConfig c;
        c.kind = "06";
        c.header = dm->query("ado_cgd");
        c.hasAuditState = true;
        setupQuery(c);
    }
};

// The factories build a window only when the registry asks for one. A test that opens a document
// or the dialog depends on this having run, which init sees to.
void registerSamples()
{
    WindowRegistry::registerWindow("SampleDocument", [] { return new SampleDocument; });
    WindowRegistry::registerWindow("SampleQuery", [] { return new SampleQuery; });
}

void addReceipts(Database& db)
{
    // Each row serves a case: 0001 has a quote in its partner, 0002 is audited, 0103 has another
    // maker and department, CG2025110001 lies before the opening date the filter test sets, and
    // CT2026120001 is of another kind. Expected counts and numbers in the tests depend on this
    // mix, so a new row here changes them.
    db.exec("insert into ywhz (dh, djlx, rq, zdr, sh, wldw, bm) values"
            " ('CG2026120001', '06', '2026-12-01', '系统管理员', 0, 'O''Brien 公司', '采购部'),"
            " ('CG2026120002', '06', '2026-12-02', '系统管理员', 1, '供货公司', '采购部'),"
            " ('CG2026120103', '06', '2026-12-03', '别人', 0, '供货公司', '仓储部'),"
            " ('CG2025110001', '06', '2025-11-03', '系统管理员', 0, '供货公司', '采购部'),"
            " ('CT2026120001', '07', '2026-12-03', '系统管理员', 0, '供货公司', '采购部')");
}
} // namespace

class DocumentListTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        registerSamples();
    }

    void newDocumentFromTheList()
    {
        TestAccountSet set;
        SampleList list;
        list.reload();
        QStringList states;
        ModalDriver driver([&](QDialog* d) {
            // The state is noted while the window is open, as a number so that a failed comparison
            // prints readable text.
            states << QString::number(int(qobject_cast<DocumentWindow*>(d)->editState()));
            return 0;
        });
        list.ToolButton1Click();
        QCOMPARE(driver.shown(), QStringList{"DocumentWindow"});
        QCOMPARE(states, QStringList{QString::number(int(DocumentWindow::EditState::New))});
        QCOMPARE(set.db().scalar("select title from sjlog").toString(), QString("进入采购单"));
        // No receipts were added, so the new document gets the first number of its month, ending
        // in 0001.
        QCOMPARE(list.config().header->str("dh"), QString("CG2026120001"));
    }

    // A closed list gives up its rows; shown again, it reads them anew, with what changed between.
    void closedListGivesUpItsRows()
    {
        TestAccountSet set;
        addReceipts(set.db());
        SampleList list;
        Query* h = list.config().header;
        list.show();
        QCOMPARE(h->recordCount(), 4);
        list.close();
        QVERIFY(!h->isActive());
        QCOMPARE(h->recordCount(), 0);
        set.db().exec("insert into ywhz (dh, djlx, rq, zdr, sh) values ('CG2026120004', '06', '2026-12-04', '系统管理员', 0)");
        // Showing the list is enough to read the rows: no reload is called, and the count goes
        // from 4 to 5 with the row inserted meanwhile.
        list.show();
        QCOMPARE(h->recordCount(), 5);
        list.close();
    }

    void changeOfAnAuditedDocumentOpensItForViewing()
    {
        TestAccountSet set;
        addReceipts(set.db());
        SampleList list;
        list.reload();
        QVERIFY(list.config().header->locate("dh", "CG2026120002"));
        MessageRecorder messages;
        QList<DocumentWindow::EditState> states;
        ModalDriver driver([&](QDialog* d) {
            states << qobject_cast<DocumentWindow*>(d)->editState();
            return 0;
        });
        // The refusal to change does not end the action: the message comes first, then the
        // document opens in Browse.
        list.ToolButton3Click();
        QCOMPARE(messages.texts(), QStringList{"单据已审核不能修改，请先取消审核！"});
        QCOMPARE(states, QList<DocumentWindow::EditState>{DocumentWindow::EditState::Browse});
        // Another maker's document is refused before anything opens.
        messages.clear();
        QVERIFY(list.config().header->locate("dh", "CG2026120103"));
        list.ToolButton3Click();
        list.ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList({"不能修改别人填制的单据！", "不能删除别人填制的单据！"}));
        // Still the one state from the audited document, so neither refused action opened a
        // window.
        QCOMPARE(states.size(), 1);
    }

    void batchAudit()
    {
        TestAccountSet set;
        addReceipts(set.db());
        SampleList list;
        list.reload();
        Query* h = list.config().header;
        MessageRecorder messages;
        // Nothing ticked.
        messages.queue(Messages::Answer::Yes);
        // The confirmation comes before the check for ticked rows, so a Yes is needed even to
        // reach the message that nothing is selected.
        list.ToolButton8Click();
        // A mixed selection changes nothing.
        list.ToolButton6Click();
        messages.queue(Messages::Answer::Yes);
        list.ToolButton8Click();
        QCOMPARE(messages.texts(), QStringList({"是否确定对选中单据进行审核！", "请先选中单据！", "是否确定对选中单据进行审核！",
                                                "所选记录中包括已审核单据，请先过滤！"}));
        // The one audited row is CG2026120002 from the start; 0001 and 0103 were ticked along with
        // it and stayed unaudited.
        QCOMPARE(set.db().scalar("select count(*) from ywhz where sh = 1").toInt(), 1);
        // Only the unaudited ones, of any maker.
        list.ToolButton7Click();
        for (const char* dh : {"CG2026120001", "CG2026120103"}) {
            h->locate("dh", dh);
            h->setValue("xz", 1);
        }
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        list.ToolButton8Click();
        QCOMPARE(messages.last(), QString("审核完成！"));
        // Two newly audited documents plus CG2026120002 make three.
        QCOMPARE(set.db().scalar("select count(*) from ywhz where sh = 1 and djlx = '06'").toInt(), 3);
        QCOMPARE(set.db().scalar("select shr from ywhz where dh = 'CG2026120103'").toString(), G.LoginUserName);
        // A finished audit also clears the ticks in the table.
        QCOMPARE(set.db().scalar("select count(*) from ywhz where xz <> 0").toInt(), 0);
    }

    void deleteRemovesHeaderAndLinesTogether()
    {
        TestAccountSet set;
        addReceipts(set.db());
        // Both lines carry the same document number and differ only in kind, so a delete by number
        // alone would take both.
        set.db().exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026120001', '06', 'A', 1), ('CG2026120001', '07', 'A', 1)");
        SampleList list;
        list.reload();
        list.config().header->locate("dh", "CG2026120001");
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        list.ToolButton2Click();
        QCOMPARE(set.db().scalar("select count(*) from ywhz where dh = 'CG2026120001'").toInt(), 0);
        QCOMPARE(set.db().scalar("select count(*) from ywmx").toInt(), 1);  // the other kind's line stays
        list.config().header->locate("dh", "CG2026120002");
        list.ToolButton2Click();
        QCOMPARE(messages.last(), QString("单据已审核，不能删除！"));
    }

    void queryDialogFilters_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("period") << "2026-12-01" << "" << "" << "" << "" << QStringList{"CG2026120001", "CG2026120002", "CG2026120103"};
        // The start date is raised to the opening date 2025-12-01, which keeps out the receipt of
        // 2025-11-03.
        QTest::newRow("before the opening date") << "2020-01-01" << "" << "" << "" << "" << QStringList{"CG2026120001", "CG2026120002", "CG2026120103"};
        QTest::newRow("number part") << "2026-12-01" << "01" << "" << "" << "" << QStringList{"CG2026120001", "CG2026120103"};
        // Matches the stored O'Brien, so case is ignored and the quote does not break the
        // statement.
        QTest::newRow("partner with a quote") << "2026-12-01" << "" << "o'brien" << "" << "" << QStringList{"CG2026120001"};
        QTest::newRow("department") << "2026-12-01" << "" << "" << "仓储" << "" << QStringList{"CG2026120103"};
        QTest::newRow("audited") << "2026-12-01" << "" << "" << "" << "已审核" << QStringList{"CG2026120002"};
        QTest::newRow("not audited") << "2026-12-01" << "" << "" << "" << "未审核" << QStringList{"CG2026120001", "CG2026120103"};
        // Taken literally, %1 would match no number; as a wildcard it matches all three, since
        // each contains a 1.
        QTest::newRow("a percent stays a wildcard") << "2026-12-01" << "%1" << "" << "" << "" << QStringList{"CG2026120001", "CG2026120002", "CG2026120103"};
    }
    void queryDialogFilters()
    {
        QFETCH(QString, from);
        QFETCH(QString, number);
        QFETCH(QString, partner);
        QFETCH(QString, department);
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        TestAccountSet set;
        G.OpeningDate = "2025-12-01";
        addReceipts(set.db());
        // Fetched before opening because the driver fills in its fields while it is open; the date
        // is read from it again at the end.
        auto* dialog = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window("SampleQuery"));
        ModalDriver driver([&](QDialog*) {
            dialog->DBDateTimeEditEh1->setDate(QDate::fromString(from, Qt::ISODate));
            dialog->numberEdit->setText(number);
            dialog->partnerEdit->setText(partner);
            dialog->ComboBox1->setEditText(department);
            if (!state.isEmpty()) {
                dialog->ComboBox4->setCurrentText(state);
                // The handler is called by hand after the state is set, before the query is run.
                dialog->ComboBox4Change();
            }
            dialog->BitBtn1Click();
            return 1;
        });
        WindowRegistry::open("SampleQuery");
        Query* h = dm->query("ado_cgd");
        QStringList found;
        for (h->first(); !h->eof(); h->next())
            found << h->str("dh");
        QCOMPARE(found, numbers);
        // The audit state chosen in the dialog must not linger in the global filter after the
        // query.
        QVERIFY(G.AuditFilter.isEmpty());
        // Both are ISO dates as text, so comparing the strings orders them by date.
        if (from < G.OpeningDate)
            QCOMPARE(dialog->DBDateTimeEditEh1->date(), QDate(2025, 12, 1));
    }
};

LC_TEST(DocumentListTest)
#include "DocumentListTest.moc"

/*
 * Tests the log viewer through its shared dataset and the table behind it. runFilter() opens the
 * viewer's filter or delete, fills in the dialog from a ModalDriver and confirms it. shownIds()
 * then reads what the viewer displays and storedIds() what the database still holds, which
 * separates hiding rows from deleting them. Further tests cover the operator list with its default
 * dates and the handover of the log to printing.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "PrintService.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_sjlog.h"
#include "Tfrm_sjlog1.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>

LC_BOTH_BACKENDS

namespace {
void addRows(Database& db)
{
    // Doubled quotes are SQL escapes: row 2 is stored as O'Brien and row 5 as x' or '1'='1. Rows 3
    // and 4 lie one minute apart around midnight, to test the day limits.
    db.exec("insert into sjlog (id, czy, title, rq) values"
            " (1, '张三', '进入系统配置', '2026-12-01 08:00'),"
            " (2, 'O''Brien', '进入用户管理', '2026-12-10 09:30'),"
            " (3, '张三', '进入权限分配', '2026-12-10 23:59'),"
            " (4, '李四', '进入上机日志', '2026-12-11 00:00'),"
            " (5, 'x'' or ''1''=''1', '进入采购单列表', '2026-12-12 10:00')");
}

// The viewer's filter or delete with an operator and a date range.
void runFilter(Tfrm_sjlog* viewer, bool remove, const QString& who, const QDate& from, const QDate& to)
{
    // Has to be in place before the button click below, which opens the dialog and waits for it.
    // Returning f->result() keeps the outcome that BitBtn1Click() set.
    ModalDriver driver([&](QDialog* d) {
        auto* f = qobject_cast<Tfrm_sjlog1*>(d);
        f->ComboBox1->setEditText(who);
        f->DateTimePicker1->setDate(from);
        f->DateTimePicker2->setDate(to);
        f->BitBtn1Click();
        return f->result();
    });
    remove ? viewer->BitBtn2Click() : viewer->BitBtn1Click();
}

// Walks dm->ado_sjlog itself, which moves its current row to the end. A closed dataset gives an
// empty list, just like an open one without rows.
QList<int> shownIds()
{
    QList<int> ids;
    Query* q = dm->ado_sjlog;
    if (!q->isActive())
        return ids;
    for (q->first(); !q->eof(); q->next())
        ids << q->field("id").asInteger();
    return ids;
}

// Reads the table with a query of its own, so the viewer's filter has no influence.
QList<int> storedIds(Database& db)
{
    QList<int> ids;
    QSqlQuery q = db.run("select id from sjlog order by id");
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}
} // namespace

class LogViewerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void filter_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("everybody") << "全体人员" << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QList<int>{1, 2, 3, 4, 5};
        // An empty operator means the same as "全体人员".
        QTest::newRow("empty operator") << "" << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("one operator") << "张三" << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QList<int>{1, 3};
        QTest::newRow("a name with a quote") << "O'Brien" << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QList<int>{2};
        // The text must be compared as a plain value: only row 5, whose operator is exactly this
        // text, may match, not all five rows.
        QTest::newRow("a quote trick is a name") << "x' or '1'='1" << QDate(2026, 12, 1) << QDate(2026, 12, 31)
                                                 << QList<int>{5};
        // From and to on the same day: 09:30 and 23:59 on the 10th are in, 00:00 on the 11th is
        // out.
        QTest::newRow("to-date takes its whole day") << "" << QDate(2026, 12, 10) << QDate(2026, 12, 10) << QList<int>{2, 3};
        QTest::newRow("from midnight") << "" << QDate(2026, 12, 11) << QDate(2026, 12, 11) << QList<int>{4};
    }
    void filter()
    {
        QFETCH(QString, who);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, ids);
        TestAccountSet set;
        addRows(set.db());
        auto* viewer = WindowRegistry::instance<Tfrm_sjlog>();
        viewer->show();
        // The viewer opens with the whole log, before any filter has been applied.
        QCOMPARE(shownIds(), (QList<int>{1, 2, 3, 4, 5}));
        runFilter(viewer, false, who, from, to);
        QCOMPARE(shownIds(), ids);
        // Filtering only narrows the view; all five rows stay stored.
        QCOMPARE(storedIds(set.db()).size(), 5);
    }

    void deleteTakesOnlyWhatTheFilterNames()
    {
        TestAccountSet set;
        addRows(set.db());
        auto* viewer = WindowRegistry::instance<Tfrm_sjlog>();
        viewer->show();
        // Only row 5 bears this name. Were the text read as a condition, the whole log would be
        // gone.
        runFilter(viewer, true, "x' or '1'='1", QDate(2026, 12, 1), QDate(2026, 12, 31));
        QCOMPARE(storedIds(set.db()), (QList<int>{1, 2, 3, 4}));
        QVERIFY(shownIds().isEmpty());  // the grid stays empty until the next filter
        runFilter(viewer, true, "O'Brien", QDate(2026, 12, 1), QDate(2026, 12, 31));
        QCOMPARE(storedIds(set.db()), (QList<int>{1, 3, 4}));
        // Everybody up to a date after the newest row: the next entry is number 1 again.
        runFilter(viewer, true, "全体人员", QDate(2026, 11, 1), QDate(2026, 12, 31));
        QVERIFY(storedIds(set.db()).isEmpty());
    }

    void filterDialogOffersEveryOperator()
    {
        TestAccountSet set;
        // Two users of the same name but different codes, next to the one the set already holds.
        // The box lists 全体人员 plus all three, hence 4 entries: equal names are not merged.
        set.db().exec("insert into users (bm, name) values ('002', '张三'), ('003', '张三')");
        auto* f = WindowRegistry::instance<Tfrm_sjlog1>();
        f->show();
        QCOMPARE(f->ComboBox1->itemText(0), QString("全体人员"));
        QCOMPARE(f->ComboBox1->count(), 4);
        // No operator is preselected, and an empty one filters for everybody.
        QCOMPARE(f->ComboBox1->currentText(), QString());
        QCOMPARE(f->DateTimePicker1->date(), G.PeriodStart);
        QCOMPARE(f->DateTimePicker2->date(), G.PeriodEnd);
        // Cancelling changes nothing.
        LogFilterMode = 2;
        f->BitBtn2Click();
        QCOMPARE(set.db().scalar("select count(*) from users").toInt(), 3);
    }

    void printHandsTheLogOver()
    {
        TestAccountSet set;
        addRows(set.db());
        auto* viewer = WindowRegistry::instance<Tfrm_sjlog>();
        viewer->show();
        // Ends the dialog that the print button opens; without it the click would not return.
        ModalDriver driver([](QDialog*) { return 0; });
        viewer->BitBtn3Click();
        QCOMPARE(G.PrintReportKey, QString("sjlog"));
        // Compares pointers: printing gets the viewer's own dataset, not a second query.
        QCOMPARE(PrintDataSet(1), dm->ado_sjlog);
    }
};

LC_TEST(LogViewerTest)
#include "LogViewerTest.moc"

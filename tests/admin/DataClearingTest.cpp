/*
 * Drives the two data-clearing windows against a fresh account set per test and compares the
 * database before and after. Helpers seed documents, repair orders and master rows, then read
 * tables back as sorted "kind:number" or "table:number" lists, so one comparison shows both
 * missing and surplus rows. Message boxes are answered from a queue filled before the click, and
 * the recorded texts are checked afterwards. Tfrm_ztqk clears the whole set except openings, while
 * Tfrm_sjql clears the ticked kinds within a date range. Failure tests drop a table first, so that
 * a delete breaks and the earlier ones must be undone.
 */
#include "DataClearing.h"
#include "GlobalState.h"
#include "Numbering.h"
#include "Schema.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_sjql.h"
#include "Tfrm_ztqk.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QDateEdit>

LC_BOTH_BACKENDS

namespace {

// A document header with one line.
void addDocument(Database& db, const QString& kind, const QString& number, const QString& date)
{
    const QVariantMap values{{"dh", number}, {"kind", kind}, {"rq", date}};
    db.exec("insert into ywhz (dh, djlx, rq) values (:dh, :kind, :rq)", values);
    // The line is written without a date, so within these tests only its ywhz header places it
    // inside or outside a range.
    db.exec("insert into ywmx (dh, djlx, bh, sl) values (:dh, :kind, 'SP001', 1)", values);
}

// A repair work order with a fault, a labour and a fee line and its handover checklist.
void addWorkOrder(Database& db, const QString& number, const QString& state, const QString& date)
{
    const QVariantMap values{{"dh", number}, {"zt", state}, {"rq", date}};
    db.exec("insert into wxhz (dh, djlx, zt, rq) values (:dh, '99', :zt, :rq)", values);
    // A table name cannot be a bound value, so it is put into the text; the number stays bound.
    for (const char* table : {"wxgzmx", "wxxmmx", "wxfymx"})
        db.exec(QString("insert into %1 (dh, bh) values (:dh, 'X1')").arg(table), {{"dh", number}});
    db.exec("insert into qczk (dh) values (:dh)", {{"dh", number}});
}

// First column of each result row as text, in the order the query gives. Callers compare whole
// lists, so a query that may return several rows needs its own "order by".
QStringList rows(Database& db, const QString& sql)
{
    QStringList list;
    QSqlQuery q = db.run(sql);
    while (q.next())
        list << q.value(0).toString();
    return list;
}

// Headers as "kind:number". The kind keeps equal numbers apart, as with 20 and 26 sharing
// QS2026030001, and a header without a number reads "04:".
QStringList headers(Database& db)
{
    return rows(db, "select djlx || ':' || dh from ywhz order by djlx, dh, rq");
}

// Same format as headers(). addDocument writes one line per header, so a single expected list can
// serve for both.
QStringList lines(Database& db)
{
    return rows(db, "select djlx || ':' || dh from ywmx order by djlx, dh");
}

// Work orders, their lines and checklists as "table:number".
QStringList repairRows(Database& db)
{
    // "union all" keeps duplicates, so a row left behind twice would show. Sorting by the combined
    // text puts the qczk entries first and the wxxmmx entries last.
    return rows(db, "select 'wxhz:' || dh from wxhz union all select 'wxgzmx:' || dh from wxgzmx "
                    "union all select 'wxxmmx:' || dh from wxxmmx union all select 'wxfymx:' || dh from wxfymx "
                    "union all select 'qczk:' || dh from qczk order by 1");
}

// Row counts by table name, leaving out the tables in except. A count notices added or deleted
// rows but not changed values.
QMap<QString, qint64> rowCounts(Database& db, const QStringList& except)
{
    QMap<QString, qint64> counts;
    for (const schema::Table& table : schema::accountSetTables()) {
        if (!except.contains(table.name))
            counts.insert(table.name, db.scalar(QString("select count(*) from %1").arg(table.name)).toLongLong());
    }
    return counts;
}

// Left out of the row count comparison because their counts are meant to change; headers(),
// lines() and repairRows() check what remains in them.
const QStringList clearedTables{"ywhz", "ywmx", "wxhz", "wxgzmx", "wxxmmx", "wxfymx", "qczk"};

// Documents of every family, openings included, and work orders in several states.
void addBusiness(Database& db)
{
    // Kinds 01 to 04 are the openings that the account set clearing must keep; 04 has an empty
    // number, so a clearing that relies on numbers would be noticed. Kinds 06, 10 and 24 and both
    // work orders must go.
    addDocument(db, "01", "QC2026010001", "2026-01-01");
    addDocument(db, "02", "YS2026010001", "2026-01-01");
    addDocument(db, "03", "YF2026010001", "2026-01-01");
    addDocument(db, "04", "", "2026-01-01");
    addDocument(db, "06", "CG2026120001", "2026-12-01");
    addDocument(db, "10", "XS2026120001", "2026-12-02");
    addDocument(db, "24", "LL2026120001", "2026-12-03");
    addWorkOrder(db, "QX2026120001", "待修", "2026-12-04");
    addWorkOrder(db, "QX2026120002", "已结算", "2026-12-05");
}

void addMasters(Database& db)
{
    db.exec("insert into spda (bh, spmc) values ('SP001', '机油滤清器')");
    db.exec("insert into wldw (bh, mc, sx) values ('K001', '某车主', '客户')");
    db.exec("insert into clda (bh, cph) values ('C001', '沪A12345')");
    db.exec("insert into zyda (bh, xm) values ('Z001', '张师傅')");
    db.exec("insert into users (bm, name) values ('002', '收银员')");
    db.exec("insert into sjlog (id, czy, title, rq) values (1, '系统管理员', '进入帐套清空', '2026-12-15 09:00')");
}

// Finds a tick box by its exact caption. The result is nullptr when none matches, and callers use
// it unchecked, so a changed caption in the window must be changed in the tests too.
QCheckBox* box(Tfrm_sjql* w, const QString& caption)
{
    for (QCheckBox* b : w->CheckBoxes) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// Runs "确认" of the data clearing while the window is shown, with the range and the ticked boxes.
struct ClearingRun {
    bool closed = false;
};
// The dates are set before showing because the window keeps dates it already has. The boxes are
// ticked only once it is shown, since showing unticks some of them;
// dataClearingDatesAndBoxesOnShow covers both rules.
ClearingRun runDataClearing(const QDate& from, const QDate& to, const QStringList& ticked)
{
    auto* w = WindowRegistry::instance<Tfrm_sjql>();
    w->DBDateTimeEditEh1->setDate(from);
    w->DBDateTimeEditEh2->setDate(to);
    ClearingRun run;
    // Must exist before showModal(), which does not return until the dialog has ended.
    ModalDriver driver([&](QDialog*) {
        for (const QString& caption : ticked)
            box(w, caption)->setChecked(true);
        w->BitBtn1Click();
        // Read here, right after the click: once showModal() has returned, a window that closed
        // itself could not be told from one ended by the driver.
        run.closed = !w->isVisible();
        return 0;
    });
    w->showModal();
    return run;
}

} // namespace

class DataClearingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function, and again for each data row.
    void init() { LC_REQUIRE_BACKEND(); }

    void accountSetClearingKeepsOpeningsMastersUsersAndLog()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addBusiness(db);
        // Taken before the clearing and compared after it, so the clearing may neither remove rows
        // from the other tables nor add any to them.
        const auto kept = rowCounts(db, clearedTables);
        // CG2026120001 is taken, so the next number is 0002. After the clearing the same call
        // gives 0001 again, which shows that numbering restarts once the documents are gone.
        QCOMPARE(NewDocumentNumber("CG", "ywhz", "06"), QString("CG2026120002"));

        MessageRecorder messages;
        // The answer has to be queued before the click, because the question is asked and answered
        // inside BitBtn1Click().
        messages.queue(Messages::Answer::Yes);
        auto* w = WindowRegistry::instance<Tfrm_ztqk>();
        w->BitBtn1Click();

        QCOMPARE(messages.texts(), QStringList({"确认进行帐套清空操作吗？", "清除成功 ！"}));
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        QCOMPARE(messages.boxes().first().icon, Messages::Icon::Question);
        QCOMPARE(messages.boxes().last().caption, QString("提示"));
        // Serves for headers and lines alike: an opening must keep its line as well as its header.
        const QStringList openings{"01:QC2026010001", "02:YS2026010001", "03:YF2026010001", "04:"};
        QCOMPARE(headers(db), openings);
        QCOMPARE(lines(db), openings);
        QCOMPARE(repairRows(db), QStringList());
        QCOMPARE(rowCounts(db, clearedTables), kept);
        QCOMPARE(NewDocumentNumber("CG", "ywhz", "06"), QString("CG2026120001"));
        QCOMPARE(NewDocumentNumber("QX", "wxhz", "99"), QString("QX2026120001"));
    }

    // Deleting from tables without business rows counts as success, not as an error.
    void accountSetClearingOfAnEmptySet()
    {
        TestAccountSet set;
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        WindowRegistry::instance<Tfrm_ztqk>()->BitBtn1Click();
        QCOMPARE(messages.last(), QString("清除成功 ！"));
    }

    void accountSetClearingFailureDeletesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        addBusiness(db);
        const QStringList before = headers(db);
        // The last statement fails: the checklists' table is gone.
        db.exec("drop table qczk");

        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        WindowRegistry::instance<Tfrm_ztqk>()->BitBtn1Click();
        QCOMPARE(messages.last(), QString("删除出错  ！"));
        QCOMPARE(messages.boxes().last().caption, QString("提示"));
        // The statements ahead of the failing one have already deleted documents, so an unchanged
        // list means that they were rolled back.
        QCOMPARE(headers(db), before);
        // repairRows() would fail here, as it also reads the dropped qczk; the orders are
        // therefore read on their own.
        QCOMPARE(rows(db, "select dh from wxhz order by dh"), QStringList({"QX2026120001", "QX2026120002"}));
    }

    // "No" stops; without the right (withdrawn, or no row for it while the menu item stays
    // enabled) the window says so and asks nothing.
    void clearingStopsOnNoOrWithoutTheRight_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("right");
        QTest::newRow("帐套清空, No") << "ztqk" << "granted";
        QTest::newRow("帐套清空 without 080202") << "ztqk" << "withdrawn";
        QTest::newRow("帐套清空 without a row for 080202") << "ztqk" << "missing";
        QTest::newRow("数据清理, No") << "sjql" << "granted";
        QTest::newRow("数据清理 without 080203") << "sjql" << "withdrawn";
        QTest::newRow("数据清理 without a row for 080203") << "sjql" << "missing";
    }
    void clearingStopsOnNoOrWithoutTheRight()
    {
        QFETCH(QString, window);
        QFETCH(QString, right);
        TestAccountSet set;
        Database& db = set.db();
        addBusiness(db);
        const QStringList before = headers(db) + repairRows(db);
        // Each window has its own right, a qxfp row under xmid '001'. Setting xz to 0 and deleting
        // the row must lead to the same refusal.
        const QVariantMap code{{"code", window == "ztqk" ? "080202" : "080203"}};
        if (right == "withdrawn")
            db.exec("update qxfp set xz = 0 where xmid = '001' and id = :code", code);
        else if (right == "missing")
            db.exec("delete from qxfp where xmid = '001' and id = :code", code);
        MessageRecorder messages;
        // With the right, no answer is queued and the question counts as "No". Without it, a Yes
        // lies ready, so a clearing that asked in spite of the missing right would go ahead and
        // change the rows compared at the end.
        if (right != "granted")
            messages.queue(Messages::Answer::Yes);
        if (window == "ztqk") {
            WindowRegistry::instance<Tfrm_ztqk>()->BitBtn1Click();
        } else {
            auto* w = WindowRegistry::instance<Tfrm_sjql>();
            w->DBDateTimeEditEh1->setDate(QDate(2026, 1, 1));
            w->DBDateTimeEditEh2->setDate(QDate(2026, 12, 31));
            // Everything ticked over the whole year: if the clearing ran, rows would be lost, so
            // the unchanged lists mean something.
            for (QCheckBox* b : w->CheckBoxes)
                b->setChecked(true);
            w->BitBtn1Click();
        }
        if (right == "granted") {
            // Only the question: after "No" there is no success or error message.
            QCOMPARE(messages.texts().size(), 1);
            QCOMPARE(messages.boxes().first().icon, Messages::Icon::Question);
        } else {
            // The refusal is the sole message, so the right is checked before the question is
            // asked.
            QCOMPARE(messages.texts(), QStringList{"您没有此项权限！   "});
            QCOMPARE(messages.boxes().first().caption, QString("提示信息"));
        }
        QCOMPARE(headers(db) + repairRows(db), before);
    }

    void dataClearingOfKindsInTheRange()
    {
        TestAccountSet set;
        Database& db = set.db();
        // The four 06 documents sit on the edges of March: 02-28 and 04-01 must stay, 03-01 and
        // 03-31 must go, so both ends of the range are inclusive.
        addDocument(db, "06", "CG2026020001", "2026-02-28");
        addDocument(db, "06", "CG2026030001", "2026-03-01");
        addDocument(db, "06", "CG2026030002", "2026-03-31");
        addDocument(db, "06", "CG2026040001", "2026-04-01");
        // In the range but not ticked, so it stays.
        addDocument(db, "07", "CT2026030001", "2026-03-15");
        // 20 and 26 share their numbers: the in-range income document keeps its lines although
        // the other receipt of that number (out of range) is ticked.
        addDocument(db, "20", "QS2026030001", "2026-03-10");
        // Lines of kind 26 chosen by any number dated in March would wrongly include this one,
        // since the 20 document has the same number on 03-10. Kind, number and date must therefore
        // come from the same header.
        addDocument(db, "26", "QS2026030001", "2026-04-02");
        addDocument(db, "26", "QS2026030002", "2026-03-20");

        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        const ClearingRun run = runDataClearing(QDate(2026, 3, 1), QDate(2026, 3, 31), {"采购入库单", "其他收款单"});

        QCOMPARE(messages.texts(), QStringList({"请再次确认，是否继续？ ", "恭喜！数据清理成功。 ！"}));
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        // This window heads its success message "信息", whereas the account set clearing uses "提示".
        QCOMPARE(messages.boxes().last().caption, QString("信息"));
        QVERIFY(run.closed);
        const QStringList remaining{"06:CG2026020001", "06:CG2026040001", "07:CT2026030001", "20:QS2026030001",
                                    "26:QS2026030001"};
        QCOMPARE(headers(db), remaining);
        QCOMPARE(lines(db), remaining);
    }

    void dataClearingOfRepairStates()
    {
        TestAccountSet set;
        Database& db = set.db();
        // Ticking "接车单" takes just the orders in state 待修 within the range. Of these four only
        // QX2026030001 fits: the next two have another state, and the last is dated in May.
        addWorkOrder(db, "QX2026030001", "待修", "2026-03-05");
        addWorkOrder(db, "QX2026030002", "在修", "2026-03-06");
        addWorkOrder(db, "QX2026030003", "已结算", "2026-03-07");
        addWorkOrder(db, "QX2026050001", "待修", "2026-05-01");
        addDocument(db, "24", "LL2026030001", "2026-03-05");
        // A material line of each order, not yet taken by a requisition.
        for (const QString& number : {"QX2026030001", "QX2026030002"})
            db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, sl) values ('', '', '99', :dh, 'SP001', 1)",
                    {{"dh", number}});

        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        runDataClearing(QDate(2026, 3, 1), QDate(2026, 3, 31), {"接车单"});

        QCOMPARE(messages.last(), QString("恭喜！数据清理成功。 ！"));
        QStringList expected;
        // The cleared order goes with its checklist and its material lines.
        for (const QString& table : {"qczk", "wxfymx", "wxgzmx", "wxhz", "wxxmmx"})
            for (const QString& number : {"QX2026030002", "QX2026030003", "QX2026050001"})
                expected << table + ':' + number;
        // repairRows() sorts by the whole text, so the expected 15 entries (five tables, three
        // orders) are sorted the same way.
        expected.sort();
        QCOMPARE(repairRows(db), expected);
        // These lines have empty dh and djlx and hang on the order by wxdjlx and wxdh alone, so
        // the clearing has to follow that link to remove the one of QX2026030001.
        QCOMPARE(rows(db, "select wxdh from ywmx where wxdjlx = '99'"), QStringList{"QX2026030002"});
        QCOMPARE(headers(db), QStringList{"24:LL2026030001"});
    }

    // With no box ticked the run still asks, reports success and closes the window, but deletes
    // nothing.
    void dataClearingWithNothingTicked()
    {
        TestAccountSet set;
        Database& db = set.db();
        addBusiness(db);
        const QStringList before = headers(db) + repairRows(db);
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        const ClearingRun run = runDataClearing(QDate(2026, 1, 1), QDate(2026, 12, 31), {});
        QCOMPARE(messages.last(), QString("恭喜！数据清理成功。 ！"));
        QVERIFY(run.closed);
        QCOMPARE(headers(db) + repairRows(db), before);
    }

    void dataClearingFailureDeletesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        addBusiness(db);
        db.exec("drop table wxfymx");
        // Taken after the drop and without repairRows(), which reads the dropped wxfymx.
        const QStringList before = headers(db) + lines(db);
        const QStringList orders = rows(db, "select dh from wxhz order by dh");

        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        const ClearingRun run =
            runDataClearing(QDate(2026, 1, 1), QDate(2026, 12, 31), {"采购入库单", "销售出库单", "接车单"});
        QCOMPARE(messages.last(), QString("删除出错  ！"));
        // After a failure the window stays open, unlike after a success.
        QVERIFY(!run.closed);
        QCOMPARE(headers(db) + lines(db), before);
        QCOMPARE(rows(db, "select dh from wxhz order by dh"), orders);
        // addWorkOrder gives each order one wxgzmx row, so the order list is also the expected
        // list of fault lines.
        QCOMPARE(rows(db, "select dh from wxgzmx order by dh"), orders);
    }

    void dataClearingDatesAndBoxesOnShow()
    {
        TestAccountSet set;
        auto* w = WindowRegistry::instance<Tfrm_sjql>();
        const QDate today = QDate::currentDate();
        // Does nothing in the window, so what is checked after each showModal() comes from showing
        // it.
        ModalDriver driver([](QDialog*) { return 0; });

        w->showModal();
        QCOMPARE(w->DBDateTimeEditEh1->date(), today.addDays(-730));
        QCOMPARE(w->DBDateTimeEditEh2->date(), today.addDays(-365));

        // Both boxes are ticked and a date is set between two shows: the second show must untick
        // "采购订单" but leave "派工单" and the date alone.
        box(w, "采购订单")->setChecked(true);
        box(w, "派工单")->setChecked(true);
        w->DBDateTimeEditEh1->setDate(QDate(2025, 6, 1));
        w->showModal();
        QCOMPARE(w->DBDateTimeEditEh1->date(), QDate(2025, 6, 1));
        QVERIFY(!box(w, "采购订单")->isChecked());
        QVERIFY(box(w, "派工单")->isChecked());

        // An emptied date edit gets its default back.
        Tfrm_sjql::clear(w->DBDateTimeEditEh1);
        Tfrm_sjql::clear(w->DBDateTimeEditEh2);
        w->DBDateTimeEditEh1UpdateData();
        w->DBDateTimeEditEh2UpdateData();
        QCOMPARE(w->DBDateTimeEditEh1->date(), today.addDays(-730));
        QCOMPARE(w->DBDateTimeEditEh2->date(), today.addDays(-365));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
LC_TEST(DataClearingTest)
#include "DataClearingTest.moc"

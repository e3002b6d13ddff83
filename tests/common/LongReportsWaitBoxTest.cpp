#include "DemoData.h"
#include "KeyScript.h"
#include "Query.h"
#include "ReportQueryDialog.h"
#include "ReportWindow.h"
#include "RowScan.h"
#include "Settings.h"
#include "SlowedStatements.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_wxcllb.h"
#include "Tfrm_yfhzb.h"
#include "Tfrm_yfmxb.h"
#include "Tfrm_yshzb.h"
#include "WaitBox.h"
#include "WaitBoxWatch.h"
#include "WindowRegistry.h"
#include "WindowSystemInput.h"

#include <QApplication>
#include <QDateEdit>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <thread>

LC_BOTH_BACKENDS

// The long reports over a slowed account set: 维修材料查询 over its whole period, 应收汇总表 and
// 应付汇总表, whether their time goes in a slow statement or in rows read late, and the costing
// work cut into parts that run at once on threads. The wait box is up within half a second, the
// windows are painted while it is up, and a click made meanwhile does nothing afterwards.
namespace {

constexpr int kWork = 1000;      // how long the slowed work takes at least, in milliseconds
constexpr int kAskPaint = 650;   // when, while the work runs, the report is asked to paint itself
constexpr int kBoxWithin = 500;  // when the box must be up at the latest

// The work started now runs a second, each row read meanwhile `rowPause` milliseconds late; `watch`
// watches it from now.
void startWork(BoxWatch& watch, Database& db, int rowPause)
{
    watch.start();
    startWork(db, kWork, rowPause);
}

// The tables answer through views that wait: once per statement, or a little for each row.
void slowTables(Database& db, const QStringList& tables, bool rows)
{
    for (const QString& t : tables) {
        db.exec(QString("alter table %1 rename to %1_stored").arg(t));
        db.exec(QString("create view %1 as select * from %1_stored where %2")
                    .arg(t, rows ? "lc_hold_row()" : "(select lc_hold())"));
    }
    db.forgetColumns();
}

// Runs the report's query from its query dialog over the whole period, as the clerk does.
void query(ReportWindow* report, const std::function<void()>& started = {})
{
    ModalDriver driver([&](QDialog* d) {
        if (auto* q = qobject_cast<ReportQueryDialog*>(d)) {
            q->dateFrom->setDate(QDate(2000, 1, 1));
            q->dateTo->setDate(QDate(2099, 12, 31));
            if (started)
                started();
            q->BitBtn1Click();
        }
        return d->result();
    });
    report->ToolButton2Click();
}

ReportWindow* reportNamed(const QString& name)
{
    if (name == "维修材料查询")
        return WindowRegistry::instance<Tfrm_wxcllb>();
    if (name == "应收汇总表")
        return WindowRegistry::instance<Tfrm_yshzb>();
    return WindowRegistry::instance<Tfrm_yfhzb>();
}

} // namespace

class LongReportsWaitBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        WaitBox::setDelay(400);
    }
    void cleanup()
    {
        endWork();
        WindowRegistry::destroyAll();
    }
    void cleanupTestCase() { forgetHold(); }

    // Each report's query over the slowed tables its rows come from: a statement that waits, or
    // rows read late one after the other (many orders and documents of their own days).
    void reportQueries_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<bool>("rows");
        for (const char* name : {"维修材料查询", "应收汇总表", "应付汇总表"}) {
            const QStringList tables = QString(name) == "维修材料查询" ? QStringList{"wxhz", "ywmx"}
                                                                     : QStringList{"ywhz"};
            QTest::newRow(qPrintable(QString("%1, slow statement").arg(name))) << QString(name) << tables << false;
            QTest::newRow(qPrintable(QString("%1, rows late").arg(name))) << QString(name) << tables << true;
        }
    }
    void reportQueries()
    {
        QFETCH(QString, report);
        QFETCH(QStringList, tables);
        QFETCH(bool, rows);
        TestAccountSet set;
        Database& db = set.db();
        DemoData::runAll(db);
        LoadSystemSettings();
        // Two hundred more work orders, payments and collections, each of a day of its own after the
        // opening.
        const QString day = TestAccountSet::onPostgres() ? "to_char(date '2030-01-01' + i, 'YYYY-MM-DD')"
                                                         : "date('2030-01-01', '+' || i || ' days')";
        const QString numbers = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) ";
        db.exec(QString("insert into wxhz (dh, rq) %1 select 'LC' || i, %2 from n").arg(numbers, day));
        for (const char* kind : {"08", "12"})
            db.exec(QString("insert into ywhz (dh, djlx, rq, wlid, wldw, je, fkje, skje) %1"
                            " select 'LC' || i, :kind, %2, 'LC', 'LC', 0, i, i from n")
                        .arg(numbers, day),
                    {{"kind", QString(kind)}});
        MessageRecorder messages;
        defineHold(db);
        if (QTest::currentTestFailed())
            return;
        slowTables(db, tables, rows);
        ReportWindow* window = reportNamed(report);
        WaitBox::showPainted(window);
        BoxWatch watch(window, kAskPaint);
        query(window, [&] { startWork(watch, db, rows ? 20 : 5); });
        const QString f = watch.fault(watch.stop(), kWork, kBoxWithin);
        QVERIFY2(f.isEmpty(), qPrintable(f));
        QVERIFY(window->hasRows());
        QCOMPARE(messages.texts(), QStringList());
    }

    // 应付汇总表 with its rows on screen; the clerk clicks 明细 while its next query waits: the click is
    // dropped with the box, and no statement is opened afterwards.
    void detailClickedDuringTheQuery()
    {
        TestAccountSet set;
        Database& db = set.db();
        DemoData::runAll(db);
        LoadSystemSettings();
        MessageRecorder messages;
        defineHold(db);
        if (QTest::currentTestFailed())
            return;
        slowTables(db, {"ywhz"}, false);
        auto* report = WindowRegistry::instance<Tfrm_yfhzb>();
        WaitBox::showPainted(report);
        query(report);  // not slowed: the work has not started
        QVERIFY(report->hasRows());
        QVERIFY(report->ToolButton4 && report->ToolButton4->isEnabled());
        bool detailOpened = false;
        BoxWatch watch(report, kAskPaint);
        watch.onShown = [&] { queueClick(report->ToolButton4); };
        {
            ModalDriver driver([&](QDialog* d) {
                if (auto* q = qobject_cast<ReportQueryDialog*>(d)) {
                    q->dateFrom->setDate(QDate(2000, 1, 1));
                    q->dateTo->setDate(QDate(2099, 12, 31));
                    startWork(watch, db, 5);
                    q->BitBtn1Click();
                } else if (qobject_cast<Tfrm_yfmxb*>(d)) {
                    detailOpened = true;
                    d->reject();
                }
                return d->result();
            });
            report->ToolButton2Click();
            const QString f = watch.fault(watch.stop(), kWork, kBoxWithin);
            QVERIFY2(f.isEmpty(), qPrintable(f));
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        }
        QVERIFY(!detailOpened);
        QVERIFY(!WindowRegistry::window("Tfrm_yfmxb") || !WindowRegistry::window("Tfrm_yfmxb")->isVisible());
        QVERIFY(report->hasRows());
        QCOMPARE(messages.texts(), QStringList());
    }

    // Work cut into parts that run at once, each of them long, the part of the calling thread too:
    // the windows' thread only waits for them and keeps the box painted.
    void partsOnThreads_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("parts") << "parts";
        QTest::newRow("runs of items") << "runs";
        QTest::newRow("parts beside the calling thread") << "beside";
    }
    void partsOnThreads()
    {
        QFETCH(QString, how);
        QWidget window;
        window.resize(240, 120);
        WaitBox::showPainted(&window);
        BoxWatch watch(&window, kAskPaint);
        watch.start();
        std::atomic<int> done{0};
        const auto slowPart = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kWork));
            ++done;
        };
        {
            const WaitBox::Scope wait(&window);
            if (how == "parts")
                InParallel(2, [&](int) { slowPart(); });
            else if (how == "runs")
                InParallelRuns(4, 1, [&](size_t, size_t) { slowPart(); });
            else
                InParallelBeside(1, [&](int) { slowPart(); }, [&] { ++done; });
        }
        const QString f = watch.fault(watch.stop(), kWork, kBoxWithin);
        QVERIFY2(f.isEmpty(), qPrintable(f));
        QCOMPARE(done.load(), how == "runs" ? ThreadsFor(4, 1) : 2);
    }

    // 商品销售毛利表 over ten thousand sales: on a SQLite file its headers are read in ranges at once
    // on threads of their own, beside the cost book; the rows of every range come late.
    void marginOverRangesOnThreads()
    {
        TestAccountSet set;
        Database& db = set.db();
        DemoData::runAll(db);
        LoadSystemSettings();
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je) with recursive n(i) as (select 1 union all"
                " select i + 1 from n where i < 10000) select 'LC' || i, '10', '2030-01-01', 'LC', 'LC', 0 from n");
        MessageRecorder messages;
        defineHold(db);
        if (QTest::currentTestFailed())
            return;
        slowTables(db, {"ywhz"}, true);
        auto* report = WindowRegistry::instance<Tfrm_spxsmlb>();
        WaitBox::showPainted(report);
        BoxWatch watch(report, kAskPaint);
        query(report, [&] { startWork(watch, db, 1); });
        const QString f = watch.fault(watch.stop(), kWork, kBoxWithin);
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY2(f.isEmpty(), qPrintable(f));
        QVERIFY(report->result()->recordCount() > 10000);
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(LongReportsWaitBoxTest)
#include "LongReportsWaitBoxTest.moc"

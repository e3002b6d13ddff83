#include "DemoData.h"
#include "KeyScript.h"
#include "Query.h"
#include "ReportQueryDialog.h"
#include "ReportWindow.h"
#include "RowScan.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_wxcllb.h"
#include "Tfrm_yfhzb.h"
#include "Tfrm_yfmxb.h"
#include "Tfrm_yshzb.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QSqlDriver>
#include <QToolButton>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

LC_BOTH_BACKENDS

// Qt's entry for the input of the window system: what is handed to it asynchronously waits in the
// window system's queue, as a clerk's click does while the program is busy.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                 Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                                 Qt::MouseEventSource source);
};

// The long reports over a slowed account set: 维修材料查询 over its whole period, 应收汇总表 and
// 应付汇总表, whether their time goes in a slow statement or in rows read late, and the costing
// work cut into parts that run at once on threads. The wait box is up within half a second, the
// windows are painted while it is up, and a click made meanwhile does nothing afterwards.
namespace {

constexpr int kWork = 1000;      // how long the slowed work takes at least, in milliseconds
constexpr int kAskPaint = 650;   // when, while the work runs, the report is asked to paint itself
constexpr int kBoxWithin = 500;  // when the box must be up at the latest

std::atomic<qint64> g_until{0};     // steady-clock milliseconds until which the slowed tables wait
std::atomic<int> g_rowPause{5};     // the lateness of each row read meanwhile

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void holdFunction(sqlite3_context* context, int, sqlite3_value**)
{
    const qint64 left = g_until.load() - nowMs();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
    sqlite3_result_int(context, 1);
}

void holdRowFunction(sqlite3_context* context, int, sqlite3_value**)
{
    if (g_until.load() > nowMs())
        std::this_thread::sleep_for(std::chrono::milliseconds(g_rowPause.load()));
    sqlite3_result_int(context, 1);
}

int defineHoldFunctions(sqlite3* connection, const char**, const sqlite3_api_routines*)
{
    sqlite3_create_function_v2(connection, "lc_hold", 0, SQLITE_UTF8, nullptr, holdFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(connection, "lc_hold_row", 0, SQLITE_UTF8, nullptr, holdRowFunction, nullptr,
                               nullptr, nullptr);
    return SQLITE_OK;
}

// lc_hold() waits until the work has run its second; lc_hold_row() makes a row late while it runs.
// On SQLite functions of the test's own on every connection (the costing reads over connections of
// its own); on PostgreSQL functions of the database reading the moment from a table.
void defineHold(Database& db)
{
    if (TestAccountSet::onPostgres()) {
        db.exec("create table lc_until (until timestamptz not null, pause double precision not null)");
        db.exec("insert into lc_until values (clock_timestamp(), 0.005)");
        db.exec("create function lc_hold() returns boolean language plpgsql volatile as $$"
                " declare left_s double precision;"
                " begin select extract(epoch from until - clock_timestamp()) into left_s from lc_until;"
                " if left_s > 0 then perform pg_sleep(left_s); end if; return true; end $$");
        db.exec("create function lc_hold_row() returns boolean language plpgsql volatile as $$"
                " begin if (select until from lc_until) > clock_timestamp() then"
                " perform pg_sleep((select pause from lc_until)); end if; return true; end $$");
        return;
    }
    const QVariant handle = db.handle().driver()->handle();
    QVERIFY(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0);
    defineHoldFunctions(*static_cast<sqlite3* const*>(handle.constData()), nullptr, nullptr);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(defineHoldFunctions));
}

// The work started now runs a second.
void startWork(Database& db)
{
    g_until = nowMs() + kWork;
    if (TestAccountSet::onPostgres())
        db.exec("update lc_until set until = clock_timestamp() + make_interval(secs => :s), pause = :p",
                {{"s", kWork / 1000.0}, {"p", g_rowPause.load() / 1000.0}});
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

// When the wait box came up, and whether the watched window, asked to paint itself well after the
// box came up, was painted while it was up; `onShown` runs the moment the box comes up.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~BoxWatch() override
    {
        stop();
        qApp->removeEventFilter(this);
    }

    void start()
    {
        stop();
        shownAt = -1;
        painted = false;
        m_asked = false;
        clock.start();
        m_asker = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kAskPaint));
            QMetaObject::invokeMethod(
                m_window,
                [this] {
                    m_asked = true;
                    m_window->update();
                },
                Qt::QueuedConnection);
        });
    }
    qint64 stop()
    {
        const qint64 took = clock.isValid() ? clock.elapsed() : 0;
        if (m_asker.joinable())
            m_asker.join();
        return took;
    }
    // What showed: empty when the box came on time over the painted windows and went.
    QString fault(qint64 took) const
    {
        QStringList faults;
        if (took < kWork - 50)
            faults << QString("took %1 ms (not slowed)").arg(took);
        if (shownAt < 0 || shownAt > kBoxWithin)
            faults << QString("box at %1 ms").arg(shownAt);
        if (!painted)
            faults << "window not painted";
        if (WaitBox::shown())
            faults << "box left up";
        return faults.join(", ");
    }

    QElapsedTimer clock;
    qint64 shownAt = -1;
    bool painted = false;
    std::function<void()> onShown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("WaitBox") && shownAt < 0
            && clock.isValid()) {
            shownAt = clock.elapsed();
            if (onShown)
                onShown();
        }
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == m_window
            && m_asked && WaitBox::shown())
            painted = true;
        return false;
    }

private:
    QWidget* m_window;
    bool m_asked = false;
    std::thread m_asker;
};

// A click on a button as the window system hands it over: it waits in the queue until an event
// loop takes it.
void queueClick(QAbstractButton* button)
{
    QWindow* window = button->window()->windowHandle();
    const QPointF local = button->mapTo(button->window(), button->rect().center());
    const QPointF global = button->mapToGlobal(button->rect().center());
    using W = QWindowSystemInterface;
    W::handleMouseEvent<W::AsynchronousDelivery>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
    W::handleMouseEvent<W::AsynchronousDelivery>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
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
        g_rowPause = 5;
    }
    void cleanup()
    {
        g_until = 0;
        WindowRegistry::destroyAll();
    }
    void cleanupTestCase() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(defineHoldFunctions)); }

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
        g_rowPause = rows ? 20 : 5;
        ReportWindow* window = reportNamed(report);
        WaitBox::showPainted(window);
        BoxWatch watch(window);
        query(window, [&] {
            watch.start();
            startWork(db);
        });
        const QString f = watch.fault(watch.stop());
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
        BoxWatch watch(report);
        watch.onShown = [&] { queueClick(report->ToolButton4); };
        {
            ModalDriver driver([&](QDialog* d) {
                if (auto* q = qobject_cast<ReportQueryDialog*>(d)) {
                    q->dateFrom->setDate(QDate(2000, 1, 1));
                    q->dateTo->setDate(QDate(2099, 12, 31));
                    watch.start();
                    startWork(db);
                    q->BitBtn1Click();
                } else if (qobject_cast<Tfrm_yfmxb*>(d)) {
                    detailOpened = true;
                    d->reject();
                }
                return d->result();
            });
            report->ToolButton2Click();
            const QString f = watch.fault(watch.stop());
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
        BoxWatch watch(&window);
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
        const QString f = watch.fault(watch.stop());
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
        g_rowPause = 1;
        auto* report = WindowRegistry::instance<Tfrm_spxsmlb>();
        WaitBox::showPainted(report);
        BoxWatch watch(report);
        query(report, [&] {
            watch.start();
            startWork(db);
        });
        const QString f = watch.fault(watch.stop());
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY2(f.isEmpty(), qPrintable(f));
        QVERIFY(report->result()->recordCount() > 10000);
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(LongReportsWaitBoxTest)
#include "LongReportsWaitBoxTest.moc"

#include "DemoData.h"
#include "DocumentQueryDialog.h"
#include "DocumentWindow.h"
#include "KeyScript.h"
#include "Query.h"
#include "ReportQueryDialog.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgddlb.h"
#include "Tfrm_cgddmxb.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

LC_BOTH_BACKENDS

// A server that takes its time: every statement that reads the document headers waits for its
// answer longer than a moment. A report's query, a list's query and a drill-down over it show the
// wait box within half a second, keep the windows painted meanwhile, and leave no box behind.
namespace {

constexpr int kPause = 1200;  // how long each statement over the headers waits, in milliseconds

std::atomic<int> g_pause{0};

void pauseFunction(sqlite3_context* context, int, sqlite3_value**)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(g_pause.load()));
    sqlite3_result_int(context, 1);
}

// lc_pause() waits before it answers true (pg_sleep on PostgreSQL, a function of the test's own
// on SQLite).
void definePause(Database& db)
{
    if (TestAccountSet::onPostgres()) {
        db.exec(QString("create function lc_pause() returns boolean language plpgsql volatile as"
                        " $$ begin perform pg_sleep(%1); return true; end $$")
                    .arg(kPause / 1000.0));
    } else {
        const QVariant handle = db.handle().driver()->handle();
        QVERIFY(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0);
        g_pause = kPause;
        QCOMPARE(sqlite3_create_function_v2(*static_cast<sqlite3* const*>(handle.constData()), "lc_pause", 0,
                                            SQLITE_UTF8, nullptr, pauseFunction, nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
}

// The headers become a view that waits once per statement before it answers.
void slowHeaders(Database& db)
{
    definePause(db);
    if (QTest::currentTestFailed())
        return;
    db.exec("alter table ywhz rename to ywhz_stored");
    db.exec("create view ywhz as select * from ywhz_stored where (select lc_pause())");
    db.forgetColumns();
}

// When the wait box came up and went, and which windows were painted meanwhile.
class BoxWatch : public QObject {
public:
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }

    // Starts the clock: what the clerk does next is measured from here.
    void start()
    {
        clock.start();
        shownAt = -1;
        paintedWhileShown.clear();
    }

    QElapsedTimer clock;
    qint64 shownAt = -1;  // milliseconds after start(), -1: not shown
    QList<QObject*> paintedWhileShown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("WaitBox") && shownAt < 0)
            shownAt = clock.elapsed();
        if (e->type() == QEvent::Paint && o->isWidgetType() && WaitBox::shown()) {
            QWidget* window = static_cast<QWidget*>(o)->window();
            if (!paintedWhileShown.contains(window))
                paintedWhileShown << window;
        }
        return false;
    }
};

} // namespace

class SlowQueryWaitBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        WaitBox::setDelay(400);
    }
    void cleanup() { WindowRegistry::destroyAll(); }

    // 采购订单明细表: its query, then Enter on a row into the order.
    void reportAndDrillDown()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        auto* report = WindowRegistry::instance<Tfrm_cgddmxb>();
        report->show();
        QVERIFY(KeyScript::activate(report));
        slowHeaders(set.db());
        if (QTest::currentTestFailed())
            return;
        BoxWatch watch;
        qint64 queryTook = -1;
        qint64 documentAfter = -1;
        ModalDriver driver([&](QDialog* d) {
            if (auto* query = qobject_cast<ReportQueryDialog*>(d)) {
                query->dateFrom->setDate(QDate(2000, 1, 1));
                // The report is asked to paint itself while its query runs.
                QTimer::singleShot(kPause / 2, report, [report] { report->update(); });
                watch.start();
                query->BitBtn1Click();
                queryTook = watch.clock.elapsed();
            } else if (qobject_cast<DocumentWindow*>(d)) {
                documentAfter = watch.clock.elapsed();
                if (KeyScript::activate(d))
                    KeyScript::press(Qt::Key_Escape);
            }
            return d->result();
        });
        report->ToolButton2Click();  // 查询
        QVERIFY2(queryTook >= kPause, qPrintable(QString::number(queryTook)));
        QVERIFY2(watch.shownAt >= 0 && watch.shownAt <= 500, qPrintable(QString::number(watch.shownAt)));
        QVERIFY(watch.paintedWhileShown.contains(report));
        QVERIFY(!WaitBox::shown());
        QVERIFY(report->result()->recordCount() >= 2);

        QVERIFY(KeyScript::activate(report));
        KeyScript::press(Qt::Key_Down);
        watch.start();
        KeyScript::press(Qt::Key_Return);  // into the order
        QVERIFY2(documentAfter >= kPause, qPrintable(QString::number(documentAfter)));
        QVERIFY2(watch.shownAt >= 0 && watch.shownAt <= 500, qPrintable(QString::number(watch.shownAt)));
        QVERIFY(!WaitBox::shown());
        QCOMPARE(messages.texts(), QStringList());
    }

    // 采购订单列表: opened, and then its query dialog's 确定.
    void listOpenedAndQueried()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        slowHeaders(set.db());
        if (QTest::currentTestFailed())
            return;
        auto* list = WindowRegistry::instance<Tfrm_cgddlb>();
        BoxWatch watch;
        watch.start();
        list->show();
        const qint64 openTook = watch.clock.elapsed();
        QVERIFY2(openTook >= kPause, qPrintable(QString::number(openTook)));
        QVERIFY2(watch.shownAt >= 0 && watch.shownAt <= 500, qPrintable(QString::number(watch.shownAt)));
        QVERIFY(!WaitBox::shown());
        QVERIFY(KeyScript::activate(list));

        qint64 queryTook = -1;
        ModalDriver driver([&](QDialog* d) {
            if (auto* query = qobject_cast<DocumentQueryDialog*>(d)) {
                query->DBDateTimeEditEh1->setDate(QDate(2000, 1, 1));
                watch.start();
                query->BitBtn1Click();
                queryTook = watch.clock.elapsed();
            }
            return d->result();
        });
        list->ToolButton4Click();  // 查询
        QVERIFY2(queryTook >= kPause, qPrintable(QString::number(queryTook)));
        QVERIFY2(watch.shownAt >= 0 && watch.shownAt <= 500, qPrintable(QString::number(watch.shownAt)));
        QVERIFY(!WaitBox::shown());
        QVERIFY(list->config().header->recordCount() >= 2);
        QCOMPARE(messages.texts(), QStringList());
    }

    // Work done in a window shown modally inside a scope is that window's: the scope's box does
    // not come up over it, while a scope of the window's own shows its box on time.
    void modalWindowInsideAScope()
    {
        TestAccountSet set;
        Database& db = set.db();
        definePause(db);
        if (QTest::currentTestFailed())
            return;
        BoxWatch watch;
        bool boxOverTheWindow = true;
        qint64 ownBoxAt = -1;
        {
            const WaitBox::Scope outer;
            QTest::qSleep(500);  // the outer work has run longer than a moment
            QDialog window;
            QTimer::singleShot(0, &window, [&] {
                watch.start();
                db.scalar("select lc_pause()");
                boxOverTheWindow = watch.shownAt >= 0;
                watch.start();
                {
                    const WaitBox::Scope own(&window);
                    db.scalar("select lc_pause()");
                }
                ownBoxAt = watch.shownAt;
                window.accept();
            });
            window.exec();
        }
        QVERIFY(!boxOverTheWindow);
        QVERIFY2(ownBoxAt >= 0 && ownBoxAt <= 500, qPrintable(QString::number(ownBoxAt)));
        QVERIFY(!WaitBox::shown());
    }

    // A statement the database refuses while the box may be up fails as it does anywhere else,
    // and the connection goes on answering.
    void refusedStatementUnderTheBox()
    {
        TestAccountSet set;
        Database& db = set.db();
        const auto refusal = [&db] {
            try {
                db.scalar("select nothing from no_such_table");
            } catch (const DbError& e) {
                return e.message();
            }
            return QString("(no error)");
        };
        const QString outside = refusal();
        WaitBox::setDelay(0);
        QString inside;
        {
            const WaitBox::Scope wait;
            inside = refusal();
            QVERIFY(db.scalar("select count(*) from xtpz").isValid());
        }
        QVERIFY(outside != "(no error)");
        QCOMPARE(inside, outside);
        QVERIFY(!WaitBox::shown());
    }
};

LC_TEST(SlowQueryWaitBoxTest)
#include "SlowQueryWaitBoxTest.moc"

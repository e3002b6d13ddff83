#include "CategorizedMasterWindow.h"
#include "DemoData.h"
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "KeyScript.h"
#include "Query.h"
#include "ReportQueryDialog.h"
#include "ReportWindow.h"
#include "RowScan.h"
#include "Schema.h"
#include "Settings.h"
#include "SimpleMasterList.h"
#include "SlowedStatements.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_gdgl.h"
#include "WaitBox.h"
#include "WaitBoxWatch.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QThread>

#include <chrono>
#include <dlfcn.h>
#include <thread>

LC_BOTH_BACKENDS

// Work over an account set large enough to take a second, wherever the time goes: the slowed tables
// answer each statement only when the work has run a second (a server that takes its time, a table
// another workstation holds), or each row a few milliseconds late while the second runs (many rows
// read on the windows' thread). Every master list, the work-order manager and its reloads, every
// document list, and every report's query and drill-down, found through the window registry: the
// wait box is up within half a second, the windows are painted meanwhile, and a click made meanwhile
// does nothing afterwards.
namespace {

constexpr int kWork = 1000;       // how long the slowed work takes at least, in milliseconds
constexpr int kAskPaint = 650;    // when, while the work runs, the desk is asked to paint itself
constexpr int kBoxWithin = 500;   // when the box must be up at the latest
constexpr int kRowPause = 5;      // the lateness of each row read while the work runs

// Every table of the rows a clerk works with answers through a view that waits. The system's own
// tables (settings, operators, rights, log, formats, templates) stay as they are.
void slowTables(Database& db)
{
    static const QStringList own = {"xtpz", "pospz", "users", "qxmx", "qxfp", "sjlog", "xsgs", "report"};
    const QList<schema::View>& views = schema::accountSetViews();
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        db.exec(QString("drop view %1").arg(it->name));
    for (const schema::Table& t : schema::accountSetTables()) {
        if (own.contains(t.name))
            continue;
        db.exec(QString("alter table %1 rename to %1_stored").arg(t.name));
        db.exec(QString("create view %1 as select * from %1_stored where (select lc_hold())").arg(t.name));
    }
    // The report views read the slowed tables.
    for (const schema::View& v : views)
        db.exec(QString("create view %1 as %2").arg(v.name, v.select));
    db.forgetColumns();
}

// The X server's test extension, reached at run time (the test needs no X headers to build).
namespace XTest {
bool clickAndType(const QPoint& at, const char* key)
{
    static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    static void* xtst = x11 ? dlopen("libXtst.so.6", RTLD_NOW) : nullptr;
    if (!xtst)
        return false;
    using Open = void* (*)(const char*);
    static void* display = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"))(nullptr);
    if (!display)
        return false;
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using Button = int (*)(void*, unsigned, int, unsigned long);
    using Sym = unsigned long (*)(const char*);
    using Code = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    const auto button = reinterpret_cast<Button>(dlsym(xtst, "XTestFakeButtonEvent"));
    const auto keyEvent = reinterpret_cast<Button>(dlsym(xtst, "XTestFakeKeyEvent"));
    const unsigned code = reinterpret_cast<Code>(dlsym(x11, "XKeysymToKeycode"))(
        display, reinterpret_cast<Sym>(dlsym(x11, "XStringToKeysym"))(key));
    reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent"))(display, -1, at.x(), at.y(), 0);
    button(display, 1, 1, 0);
    button(display, 1, 0, 0);
    keyEvent(display, code, 1, 0);
    keyEvent(display, code, 0, 0);
    reinterpret_cast<Flush>(dlsym(x11, "XFlush"))(display);
    QThread::msleep(100);  // the server hands them on to the program's queue
    return true;
}
} // namespace XTest

// The desk, on an X server (the test run under Xvfb), clicked and typed into through the server, as
// a clerk's hand does; elsewhere the click and the key are queued where the window system's input
// waits.
class XDesk : public Desk {
public:
    void clickAndType() override
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")
            && XTest::clickAndType(button->mapToGlobal(button->rect().center()), "x"))
            return;
        Desk::clickAndType();
    }
};

// The desk, asked to paint itself well after the box came up, is painted while the box is up; the
// moment the box comes up the clerk clicks and types on it (the key is kept: see inputMeanwhile).
struct DeskWatch {
    explicit DeskWatch(XDesk& desk) : desk(desk), watch(&desk, kAskPaint)
    {
        watch.onShown = [&desk] { desk.clickAndType(); };
    }
    XDesk& desk;
    BoxWatch watch;
};

// The work started now runs a second, watched over the desk.
void startWork(DeskWatch& w, Database& db)
{
    w.desk.reset();
    w.watch.start();
    startWork(db, kWork, kRowPause);
}

// What one piece of work showed: empty when it showed what it must, else what it did not.
QString fault(DeskWatch& w)
{
    QStringList faults;
    const QString f = w.watch.fault(w.watch.stop(), kWork, kBoxWithin);
    if (!f.isEmpty())
        faults << f;
    w.desk.acted();
    if (w.desk.clicks > 0)
        faults << "click played back";
    return faults.join(", ");
}

enum Kind { MasterLists, DocumentLists, WorkOrders, ReportQueries, ReportDrillDowns };

// The registered windows of a kind.
QStringList windowsOf(int kind)
{
    QStringList names;
    for (const QString& name : WindowRegistry::registeredNames()) {
        QWidget* w = WindowRegistry::window(name);
        const bool of = kind == MasterLists
                            ? qobject_cast<SimpleMasterList*>(w) || qobject_cast<CategorizedMasterWindow*>(w)
                        : kind == DocumentLists ? qobject_cast<DocumentListWindow*>(w) != nullptr
                        : kind == WorkOrders    ? qobject_cast<Tfrm_gdgl*>(w) != nullptr
                                                      : qobject_cast<ReportWindow*>(w) != nullptr;
        if (of)
            names << name;
    }
    return names;
}

// The partner and the goods item a ledger is asked for: those with the most documents and lines.
struct Busiest {
    QString supplierCode, supplierName, customerCode, customerName, goodsCode, goodsName;
};

Busiest busiest(Database& db)
{
    Busiest b;
    // The partner with the most receipts (06) and the one with the most deliveries (10).
    for (const char* kind : {"06", "10"}) {
        QSqlQuery p = db.run("select wlid, max(wldw) from ywhz where wlid <> '' and djlx = :kind group by wlid"
                             " order by count(*) desc, wlid",
                             {{"kind", QString::fromLatin1(kind)}});
        if (p.next()) {
            (qstrcmp(kind, "06") == 0 ? b.supplierCode : b.customerCode) = p.value(0).toString().trimmed();
            (qstrcmp(kind, "06") == 0 ? b.supplierName : b.customerName) = p.value(1).toString().trimmed();
        }
    }
    QSqlQuery g = db.run("select bh, max(mc) from ywmx where bh <> '' group by bh order by count(*) desc, bh");
    if (g.next()) {
        b.goodsCode = g.value(0).toString().trimmed();
        b.goodsName = g.value(1).toString().trimmed();
    }
    return b;
}

// Fills what a report's query needs besides the dates: the partner, goods or account of a ledger,
// as its pickers would.
void fillRequired(ReportQueryDialog* d, const Busiest& b)
{
    if (d->gys && d->gys->isVisibleTo(d)) {
        bool customer = false;
        for (const QLabel* label : d->findChildren<QLabel*>())
            customer = customer || label->text().contains(QStringLiteral("客户"));
        d->gys->setText(customer ? b.customerName : b.supplierName);
        if (d->gys1)
            d->gys1->setText(customer ? b.customerCode : b.supplierCode);
    }
    if (d->spmc && d->spmc->isVisibleTo(d)) {
        d->spmc->setText(b.goodsName);
        if (d->goodsCodeBox)
            d->goodsCodeBox->setText(b.goodsCode);
    }
    if (d->accountNameBox && d->accountNameBox->count() > 1)
        d->accountNameBox->setCurrentIndex(1);
}

} // namespace

class WaitBoxEverywhereTest : public QObject {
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

    // What the clerk clicks and types reaches the windows when nothing runs, and during work
    // shorter than a moment (typing ahead); during work that showed the box the click is dropped
    // and the key lands all the same.
    void inputMeanwhile_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<int>("clicks");
        QTest::newRow("no work") << -1 << 1;
        QTest::newRow("quick work") << 50 << 1;
        QTest::newRow("long work") << kWork << 0;
    }
    void inputMeanwhile()
    {
        QFETCH(int, work);
        QFETCH(int, clicks);
        TestAccountSet set;
        Database& db = set.db();
        defineHold(db);
        XDesk desk;
        WaitBox::showPainted(&desk);
        QVERIFY(KeyScript::activate(&desk));
        desk.reset();
        if (work < 0) {
            desk.clickAndType();
        } else {
            startWork(db, work, kRowPause);
            const WaitBox::Scope wait(&desk);
            desk.clickAndType();
            db.scalar("select lc_hold()");
        }
        QVERIFY(desk.acted());
        QCOMPARE(desk.clicks, clicks);
        QCOMPARE(desk.edit->text(), QString("x"));
    }

    // The box is drawn as a box, also over a window of its own colour: on every side its edge stands
    // out from its fill, which is the window colour.
    void drawnAsABox()
    {
        Desk desk;
        WaitBox::showPainted(&desk);
        WaitBox::setDelay(0);
        QImage drawn;
        {
            const WaitBox::Scope wait(&desk);
            QElapsedTimer waited;
            waited.start();
            while (!WaitBox::shown() && waited.elapsed() < 2000) {
                WaitBox::keepAlive();
                QThread::msleep(1);
            }
            if (WaitBox* box = WaitBox::shown())
                drawn = box->grab().toImage();
        }
        QVERIFY2(!drawn.isNull(), "the box did not come up");
        const int w = drawn.width();
        const int h = drawn.height();
        const QColor fill = desk.palette().color(QPalette::Window);
        QCOMPARE(drawn.pixelColor(8, h / 2), fill);
        for (const QPoint edge : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            QVERIFY2(drawn.pixelColor(edge) != fill, qPrintable(QString("no edge at %1,%2").arg(edge.x()).arg(edge.y())));
    }

    // Where the work's time goes in its rows (read and filled on the windows' thread, each a little
    // late) or in parts run at once on threads of their own: the box is up on time all the same.
    void rowsAndParts_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("dataset") << "dataset";
        QTest::newRow("row scan") << "scan";
        QTest::newRow("parallel parts") << "parts";
    }
    void rowsAndParts()
    {
        QFETCH(QString, how);
        TestAccountSet set;
        Database& db = set.db();
        defineHold(db);
        db.exec("create table lc_rows (n integer not null)");
        db.exec("insert into lc_rows (n) with recursive r(i) as (select 1 union all select i + 1 from r where i < 600)"
                " select i from r");
        db.exec("create view lc_late_rows as select n from lc_rows where lc_hold_row()");
        XDesk desk;
        WaitBox::showPainted(&desk);
        DeskWatch watch(desk);
        startWork(watch, db);
        qint64 rows = 0;
        {
            const WaitBox::Scope wait(&desk);
            if (how == "dataset") {
                Query q(&db);
                q.open("select n from lc_late_rows");
                rows = q.recordCount();
            } else if (how == "scan") {
                RowScan scan(&db, "select n from lc_late_rows");
                while (scan.next())
                    rows += scan.integer(0) > 0 ? 1 : 0;
            } else {
                InParallel(2, [&](int part) {
                    if (part == 1)
                        std::this_thread::sleep_for(std::chrono::milliseconds(kWork));
                    else
                        rows = 600;
                });
            }
        }
        const QString f = fault(watch);
        QCOMPARE(rows, qint64(600));
        QVERIFY2(f.isEmpty(), qPrintable(f));
    }

    // The registered windows of each kind, each over the slowed set.
    void everyWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("master lists opened") << int(MasterLists);
        QTest::newRow("document lists opened") << int(DocumentLists);
        QTest::newRow("work orders opened and reloaded") << int(WorkOrders);
        QTest::newRow("report queries") << int(ReportQueries);
        QTest::newRow("report drill-downs") << int(ReportDrillDowns);
    }
    void everyWindow()
    {
        QFETCH(int, kind);
        TestAccountSet set;
        Database& db = set.db();
        DemoData::runAll(db);
        LoadSystemSettings();
        MessageRecorder messages;  // a query may say that it found nothing
        const QStringList names = windowsOf(kind);
        QVERIFY(!names.isEmpty());
        const Busiest most = busiest(db);
        defineHold(db);
        if (QTest::currentTestFailed())
            return;
        slowTables(db);
        XDesk desk;
        WaitBox::showPainted(&desk);
        QVERIFY(KeyScript::activate(&desk));
        DeskWatch watch(desk);
        QStringList faults;
        QStringList covered;
        // One piece of work: `action` runs it, `what` names it in a fault.
        const auto measure = [&](const QString& what, const std::function<void()>& action) {
            startWork(watch, db);
            action();
            const QString f = fault(watch);
            if (f.isEmpty())
                covered << what;
            else
                faults << what + ": " + f;
        };

        for (const QString& name : names) {
            auto* window = qobject_cast<Form*>(WindowRegistry::window(name));
            QVERIFY2(window, qPrintable(name));
            switch (kind) {
            case MasterLists:
            case DocumentLists:
                measure(name + " opened", [&] { window->show(); });
                window->hide();
                break;
            case WorkOrders: {
                auto* orders = static_cast<Tfrm_gdgl*>(window);
                measure(name + " opened", [&] { orders->show(); });
                ModalDriver driver([&](QDialog* d) {
                    if (auto* query = qobject_cast<DocumentQueryDialog*>(d)) {
                        query->DBDateTimeEditEh1->setDate(QDate(2000, 1, 1));
                        query->BitBtn1Click();
                    }
                    return d->result();
                });
                measure(name + " reloaded after 查看", [&] { orders->ToolButton6Click(); });
                measure(name + " reloaded after 查询", [&] { orders->ToolButton7Click(); });
                orders->hide();
                break;
            }
            case ReportQueries:
            case ReportDrillDowns: {
                auto* report = static_cast<ReportWindow*>(window);
                report->show();
                ModalDriver driver([&](QDialog* d) {
                    if (auto* query = qobject_cast<ReportQueryDialog*>(d)) {
                        query->dateFrom->setDate(QDate(2000, 1, 1));
                        messages.clear();
                        query->BitBtn1Click();
                        if (query->result() != QDialog::Accepted && !messages.texts().isEmpty()) {
                            // A ledger asks for its partner, goods or account first.
                            fillRequired(query, most);
                            startWork(watch, db);
                            query->BitBtn1Click();
                        }
                    }
                    return d->result();
                });
                if (kind == ReportQueries) {
                    measure(name + " queried", [&] { report->ToolButton2Click(); });
                } else {
                    report->ToolButton2Click();
                    if (report->config().hasDetail && report->hasRows()) {
                        // A row of a document where the rows name documents (not an opening balance).
                        Query* rows = report->result();
                        rows->first();
                        if (rows->fieldIndex("dh") >= 0)
                            while (!rows->eof() && rows->str("dh").trimmed().isEmpty())
                                rows->next();
                        if (rows->eof())
                            rows->first();
                        measure(name + " drilled down", [&] { report->ToolButton4Click(); });
                    }
                }
                report->hide();
                break;
            }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        // Every window of the kind was covered; a report's drill-down where its query gave rows.
        if (kind != ReportDrillDowns)
            QVERIFY2(covered.size() >= names.size(), qPrintable(covered.join(", ")));
        else
            QVERIFY2(covered.size() >= names.size() / 2, qPrintable(covered.join(", ")));
    }
};

LC_TEST(WaitBoxEverywhereTest)
#include "WaitBoxEverywhereTest.moc"

// Benchmarks of the stock and costing routines on the large account set.
//
//   lanchuan-bench generate <file> [scale]   writes the large set (LargeSet.h), at a scale
//   lanchuan-bench run <file>        times each routine beside its plain-SQL lower bound
//
// "run" prints one line per routine: name, its time in ms (per call where a routine is called for
// one goods item, else for the whole pass), the time of the plain aggregate statement that any
// implementation must at least run for the same answer (one scan over the same rows), and their
// ratio. Each figure is the fastest of three runs.
#include "AccountLedger.h"
#include "Costing.h"
#include "Database.h"
#include "DisplayFormats.h"
#include "DocumentListWindow.h"
#include "DocumentOpeners.h"
#include "DocumentWindow.h"
#include "FilterSql.h"
#include "Form.h"
#include "GlobalState.h"
#include "GrossMargin.h"
#include "Grid.h"
#include "LargeSet.h"
#include "Messages.h"
#include "Modules.h"
#include "PayableLedger.h"
#include "PurchaseReportSql.h"
#include "Query.h"
#include "ReceivableLedger.h"
#include "RowFreeing.h"
#include "RepairOrders.h"
#include "RepairMaterials.h"
#include "SalesReportSql.h"
#include "SimpleMasterList.h"
#include "Stock.h"
#include "StockLedger.h"
#include "StockSummary.h"
#include "Tdm.h"
#include "Tfrm_ckda.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_lsmlb.h"
#include "Tfrm_spda.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_wxcllb.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_xsmxb.h"
#include "Tfrm_yhzh.h"
#include "Tfrm_yshzb.h"
#include "Tfrm_zmkchzb.h"
#include "WindowRegistry.h"
#include "WorkOrderFilter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kReceiptKinds = QStringLiteral("'01','06','11','14','18','25'");
const QString kMovementKinds = QStringLiteral("'01','06','07','10','11','13','14','15','16','18','19','23','24','25'");

// Runs of work that takes under a millisecond, whose best is steadier over more runs.
constexpr int kLedgerRuns = 20;
// Drill-downs, and the plain reads beside them, each after a clerk's pause.
constexpr int kDrillRuns = 8;

// The fastest of a few runs after one to warm the caches: the machine is shared, and other work
// only ever makes a run slower.
double elapsedMs(const std::function<void()>& work, int runs = 3)
{
    work();
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        const double ms = clock.nsecsElapsed() / 1e6;
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

// Resident memory of the process in MB (Linux).
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

void report(const char* name, double ms, double floorMs)
{
    std::printf("%-44s %10.3f %10.3f %8.2f\n", name, ms, floorMs, floorMs > 0 ? ms / floorMs : 0.0);
    std::fflush(stdout);
}

QString goodsCode(int index)
{
    return QStringLiteral("G%1").arg(index + 1, 5, 10, QLatin1Char('0'));
}

// Goods spread over the whole range of popularity (low numbers move most).
std::vector<QString> sampleGoods(int goodsCount)
{
    std::vector<QString> codes;
    for (int i = 0; i < 400; ++i)
        codes.push_back(goodsCode(int((qint64(i) * 7919) % goodsCount)));
    return codes;
}

// Runs a statement and reads every row of it.
void readAll(Database& db, const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery q = db.run(sql, params);
    while (q.next()) {
    }
}

// Sum of the plain statement over the sample, per call.
double floorPerGoods(Database& db, const QString& sql, const std::vector<QString>& goods)
{
    return elapsedMs([&] {
               for (const QString& g : goods)
                   db.scalar(sql, {{"bh", g}});
           })
           / double(goods.size());
}

double perGoods(const std::function<void(const QString&)>& routine, const std::vector<QString>& goods)
{
    return elapsedMs([&] {
               for (const QString& g : goods)
                   routine(g);
           })
           / double(goods.size());
}

// What a window may still hold once it is closed, above the memory before it was opened: its
// widgets, built on its first showing, the code of the routines it ran, paged in, the caches of
// the grid and the connection, and the free tops of the allocator's heaps below the size at which
// they are given back (ReleaseRows.cpp). None of it grows with the rows; on this set it comes to 2
// to 7 MB a window, while the smallest list here that kept its rows (the work orders of every year)
// held over 20 MB after it was closed, and the margin reports 50 and 110 MB. The lists of a few
// rows (warehouses, accounts) are shown for what the window costs: their rows weigh nothing here.
constexpr double kKeptAfterClose = 12;

// The windows that read a whole master file or a whole period on this set, each opened as from the
// menu, filled as its user fills it and closed again: the resident memory before it is opened,
// while it is open and after it is closed, and the memory at login and after every one is closed.
// A window gives its rows back when it keeps at most kKeptAfterClose; the first window's showing
// also loads the fonts, so one without rows is opened and closed before the others are measured.
// Returns false when a window keeps its rows.
bool memoryLines()
{
    std::printf("%-44s %10s %10s %8s\n", "(memory: a window open and closed)", "", "", "");
    const double atLogin = residentMb();
    std::printf("%-44s %10.0f MB, a closed window keeps at most %.0f MB more\n", "  resident at login", atLogin,
                kKeptAfterClose);
    const QString since = QString::fromLatin1(LargeSet::kOpeningDate);
    const QString lastDay = QString::fromLatin1(LargeSet::kLastDate);
    bool allGiven = true;
    // `fill` opens the window and fills it; it returns the rows shown.
    const auto measure = [&](const QString& name, Form* window, const std::function<int()>& fill) {
        const double before = residentMb();
        const int rows = fill();
        QCoreApplication::processEvents();
        const double open = residentMb();
        window->close();
        QCoreApplication::processEvents();
        // A closed window's rows are freed, and their memory given back, on the freeing thread.
        WaitForFreedRows();
        const double closed = residentMb();
        const bool given = closed - before <= kKeptAfterClose;
        allGiven = allGiven && given;
        std::printf("%-44s %10d rows, %.0f MB before, %.0f MB open, %.0f MB closed: %s\n",
                    qPrintable(QStringLiteral("  ") + name), rows, before, open, closed,
                    given ? "given back" : "KEPT");
    };

    // A report opened from the menu (it shows no rows) and closed: what any window costs once, the
    // fonts and the code of the windows and grids, is paid before the windows are measured.
    auto* retail = WindowRegistry::instance<Tfrm_lsmlb>();
    retail->show();
    QCoreApplication::processEvents();
    retail->close();
    QCoreApplication::processEvents();
    WaitForFreedRows();
    std::printf("%-44s %10.0f MB\n", "  resident, a window without rows closed", residentMb());

    // The master files, as the menu opens them: the goods and the partners on their records page,
    // every partner listed; every record read.
    auto* goods = WindowRegistry::instance<Tfrm_spda>();
    measure(QStringLiteral("商品档案"), goods, [goods] {
        goods->selectPage(goods->TabSheet2);
        goods->show();
        return goods->ado_spda->recordCount();
    });
    auto* partners = WindowRegistry::instance<Tfrm_wldwzl>();
    measure(QStringLiteral("往来单位"), partners, [partners] {
        G.PartnerKind = 2;
        partners->selectPage(partners->TabSheet2);
        partners->show();
        return partners->ado_wldw->recordCount();
    });
    for (SimpleMasterList* list :
         std::initializer_list<SimpleMasterList*>{WindowRegistry::instance<Tfrm_ckda>(), WindowRegistry::instance<Tfrm_yhzh>()})
        measure(list->windowTitle(), list, [list] {
            list->show();
            return list->dataSet->recordCount();
        });
    // The work orders of every year: the list shows the login's period.
    auto* orders = WindowRegistry::instance<Tfrm_gdgl>();
    measure(QStringLiteral("汽修工单管理"), orders, [&] {
        const QDate periodStart = G.PeriodStart;
        const QDate periodEnd = G.PeriodEnd;
        G.PeriodStart = QDate::fromString(since, Qt::ISODate);
        G.PeriodEnd = QDate::fromString(lastDay, Qt::ISODate);
        orders->show();
        G.PeriodStart = periodStart;
        G.PeriodEnd = periodEnd;
        return orders->ado_gdgl->recordCount();
    });
    // The margin reports over the whole period, as their query dialogs run them.
    measure(QStringLiteral("零售毛利表"), retail, [&] {
        retail->show();
        retail->runBuilder(RetailMarginColumns(),
                           [&](Query* r) { BuildRetailMargin(r, since, lastDay, {}, {}, {}, {}); });
        return retail->result()->recordCount();
    });
    auto* sales = WindowRegistry::instance<Tfrm_spxsmlb>();
    measure(QStringLiteral("商品销售毛利表"), sales, [&] {
        sales->show();
        sales->runBuilder(SalesMarginColumns(),
                          [&](Query* r) { BuildSalesMargin(r, since, lastDay, {}, {}, {}, {}, {}, {}); });
        return sales->result()->recordCount();
    });
    std::printf("%-44s %10.0f MB, %+.0f MB over login\n", "  resident, every window closed", residentMb(),
                residentMb() - atLogin);
    return allGiven;
}

void closeLines(Database& db);
void moveLines(const QString& path);
void receptionLines(Database& db);

// Prints the lines; false when a window kept its rows after it was closed.
bool run(const QString& path)
{
    dm = new Tdm;
    Database& db = *dm->ADOConnection1;
    db.openSqliteFile(path, Database::OpenMode::ReadOnly);
    G.PriceDecimals = 2;
    G.PriceFormat = QStringLiteral("0.##");
    G.OpeningDate = QString::fromLatin1(LargeSet::kOpeningDate);
    G.CostMethod = CostMethodMoving;

    // The set may be written at another scale: its goods are counted.
    const std::vector<QString> goods = sampleGoods(db.scalar(QStringLiteral("select count(*) from spda")).toInt());
    std::printf("%-44s %10d lines\n", "(set)", db.scalar(QStringLiteral("select count(*) from ywmx")).toInt());
    const std::vector<QString> hottest{goodsCode(0)};
    const QString goodsLines = QStringLiteral("select coalesce(sum(b.sl), 0) from ywmx b join ywhz a"
                                              " on a.dh = b.dh and a.djlx = b.djlx where b.bh = :bh");
    const QString goodsReceipts = QStringLiteral("select coalesce(sum(b.je), 0) / coalesce(sum(b.sl), 1) from ywmx b"
                                                 " join ywhz a on a.dh = b.dh and a.djlx = b.djlx where b.bh = :bh and a.djlx in (%1)")
                                      .arg(kReceiptKinds);
    const QString goodsMovements = QStringLiteral("select coalesce(sum(b.je), 0) from ywmx b join ywhz a"
                                                  " on a.dh = b.dh and a.djlx = b.djlx where b.bh = :bh and a.djlx in (%1)")
                                       .arg(kMovementKinds);

    std::printf("%-44s %10s %10s %8s\n", "name", "ms", "floor_ms", "ratio");
    // First, while the process holds nothing but the open account set.
    const bool memoryGiven = memoryLines();
    closeLines(db);
    // Every document list opened as from the menu (its every row read and shown) and closed again:
    // the resident memory before, while they are all open, and after they are closed. A closed list
    // holds no rows. It runs early, while the process holds no rows (the windows above gave theirs
    // back).
    std::printf("%-44s %10s %10s %8s\n", "(every document list opened and closed)", "", "", "");
    {
        QList<DocumentListWindow*> lists;
        for (const QString& name : WindowRegistry::registeredNames())
            if (auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(name)))
                lists << list;
        std::printf("%-44s %10.0f MB\n", "  resident before", residentMb());
        // The second round opens windows that exist and were shown once: what stays after it is
        // closed is what the windows themselves hold.
        for (const char* round : {"", ", again"}) {
            int rows = 0;
            for (DocumentListWindow* list : lists) {
                list->show();
                QCoreApplication::processEvents();
                rows += list->config().header->recordCount();
            }
            std::printf("%-44s %10.0f MB, %d lists, %d rows\n",
                        qPrintable(QStringLiteral("  resident, every list open%1").arg(QLatin1String(round))), residentMb(),
                        int(lists.size()), rows);
            for (DocumentListWindow* list : lists) {
                list->close();
                QCoreApplication::processEvents();
            }
            WaitForFreedRows();
            std::printf("%-44s %10.0f MB\n",
                        qPrintable(QStringLiteral("  resident, every list closed%1").arg(QLatin1String(round))), residentMb());
        }
    }
    // A document list as it is shown: every receipt of the kind read and made ready for the grid
    // (its rows, footer count and sums, columns widened to their figures), beside the plain
    // statement stepped to its end. It runs first, while the process holds nothing else, so the
    // process's growth is what the list holds.
    std::printf("%-44s %10s %10s %8s\n", "(document lists, every row)", "", "", "");
    {
        auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(QStringLiteral("Tfrm_cgdlb")));
        const auto show = [list] {
            list->reload();
            ApplyDisplayFormat(list->config().key, list->DBGridEh1);
            list->DBGridEh1->footerValue(QStringLiteral("je"));
        };
        const double before = residentMb();
        show();
        const double held = residentMb() - before;
        const QString sql = QStringLiteral("select * from ywhz where djlx = :kind order by rq, id");
        const double floorMs = elapsedMs([&] {
            QSqlQuery q = db.run(sql, {{"kind", QStringLiteral("06")}});
            while (q.next()) {
            }
        });
        report("receipt list", elapsedMs(show), floorMs);
        std::printf("%-44s %10d rows, %.0f MB held\n", "  (receipt list)", list->config().header->recordCount(), held);
    }

    std::printf("%-44s %10s %10s %8s\n", "(per goods item: mean of 400 goods)", "", "", "");
    const double linesFloor = floorPerGoods(db, goodsLines, goods);
    report("CurrentStock", perGoods([](const QString& g) { CurrentStock("bh", g, "01"); }, goods), linesFloor);
    report("CurrentStock (most moved goods)",
           perGoods([](const QString& g) { CurrentStock("bh", g, "01"); }, hottest),
           floorPerGoods(db, goodsLines, hottest));
    report("CurrentStock by barcode",
           perGoods([](const QString& g) { CurrentStock("txm", QStringLiteral("69") + g.mid(1).rightJustified(11, '0'), "01"); },
                    goods),
           linesFloor);
    Query* slcx = dm->query(QStringLiteral("ado_slcx"));
    report("StockByWarehouse", perGoods([&](const QString& g) { StockByWarehouse(slcx, g, "01"); }, goods),
           linesFloor);

    {
        std::vector<QString> suppliers;
        for (int i = 0; i < 200; ++i)
            suppliers.push_back(QStringLiteral("S%1").arg(i * 3 % 600 + 1, 4, 10, QLatin1Char('0')));
        const double ms = elapsedMs([&] {
                              for (size_t i = 0; i < suppliers.size(); ++i)
                                  LastUnitPrice(dm->ado_cx, dm->ado_cx1, suppliers[i], goods[i], QString(), "06", "01");
                          })
                          / double(suppliers.size());
        const double floorMs = elapsedMs([&] {
                                   for (const QString& s : suppliers)
                                       db.scalar(QStringLiteral("select max(id) from ywhz where wlid = :w and ckid = '01'"
                                                                " and djlx = '06'"),
                                                 {{"w", s}});
                               })
                               / double(suppliers.size());
        report("LastUnitPrice", ms, floorMs);
        const double stockMs = elapsedMs([&] {
                                   for (size_t i = 0; i < 200; ++i)
                                       LastUnitPrice(dm->ado_cx, dm->ado_cx1, QString(), goods[i], QString(), "14", "01");
                               })
                               / 200.0;
        // The newest header into the warehouse of the kinds a stock document looks at, each kind's
        // newest from its index.
        const double stockFloor =
            elapsedMs([&] {
                for (size_t i = 0; i < 200; ++i)
                    db.scalar(QStringLiteral("select max(n.id) from (select max(id) as id from ywhz where djlx = '01'"
                                             " and ckid = '01' union all select max(id) from ywhz where djlx = '14'"
                                             " and ckid = '01' union all select max(id) from ywhz where djlx = '18'"
                                             " and ckid = '01' union all select max(id) from ywhz where djlx = '16'"
                                             " and ckid1 = '01') n"));
            })
            / 200.0;
        report("LastUnitPrice (stock document)", stockMs, stockFloor);
    }

    const double receiptsFloor = floorPerGoods(db, goodsReceipts, goods);
    const double movementsFloor = floorPerGoods(db, goodsMovements, goods);
    report("MonthlyAverageCost", perGoods([](const QString& g) { MonthlyAverageCost("2026-06-01", "2026-06-30", g, ""); }, goods),
           receiptsFloor);
    report("MonthlyAverageCost (one warehouse)",
           perGoods([](const QString& g) { MonthlyAverageCost("2026-06-01", "2026-06-30", g, "02"); }, goods), receiptsFloor);
    report("MovingAverageCost",
           perGoods([](const QString& g) { MovingAverageCost(dm->ado_xscbdj, "2026-06-01", "2026-06-15", 1LL << 40, "", g); },
                    goods),
           movementsFloor);
    report("MovingAverageCost (most moved goods)",
           perGoods([](const QString& g) { MovingAverageCost(dm->ado_xscbdj, "2026-06-01", "2026-06-15", 1LL << 40, "", g); },
                    hottest),
           floorPerGoods(db, goodsMovements, hottest));
    report("ValueItemByMonth", perGoods([](const QString& g) { ValueItemByMonth(dm->ado_gy, "2026-06-01", g, ""); }, goods),
           movementsFloor);

    std::printf("%-44s %10s %10s %8s\n", "(every goods item in one pass)", "", "", "");
    // Any pass over every movement reads every line at least once, and every header, which holds
    // the line's date and warehouses.
    const double allFloor = elapsedMs([&] { db.scalar(QStringLiteral("select sum(sl) + sum(je) from ywmx")); })
                            + elapsedMs([&] {
                                  db.scalar(QStringLiteral("select count(dh) + count(rq) + count(ckid) + count(ckid1) from ywhz"));
                              });
    report("CostBook load", elapsedMs([] {
               CostBook book;
               book.load();
           }),
           allFloor);
    report("CostBook load, one connection", elapsedMs([] {
               CostBook book;
               book.setReaders(1);
               book.load();
           }),
           allFloor);
    report("moving average, every goods", elapsedMs([] {
               CostBook book;
               book.load();
               for (const QString& g : book.itemCodes())
                   book.movingAverageOpening("2027-01-01", g, "");
           }),
           allFloor);
    report("moving average, every goods and warehouse", elapsedMs([] {
               CostBook book;
               book.load();
               for (const QString& g : book.itemCodes())
                   for (const char* w : {"01", "02", "03"})
                       book.movingAverageOpening("2027-01-01", g, w);
           }),
           allFloor);
    report("monthly average, every goods", elapsedMs([] {
               CostBook book;
               book.load();
               for (const QString& g : book.itemCodes())
                   book.monthlyAverageCost("2026-06-01", "2026-06-30", g, "");
           }),
           allFloor);
    report("monthly valuation, every goods", elapsedMs([] {
               CostBook book;
               book.load();
               for (const QString& g : book.itemCodes())
                   book.valueItemByMonth("2026-06-01", g, "");
           }),
           allFloor);

    // A margin report of a year: the cost of every sale and retail line, moving method.
    const QString yearLines = QStringLiteral("select a.id, a.rq, b.bh, b.sl, b.je from ywmx b join ywhz a"
                                             " on a.dh = b.dh and a.djlx = b.djlx where a.djlx in ('10','13') and a.rq >= '2026-01-01' and a.rq <= '2026-12-31'");
    const double linesScan = elapsedMs([&] { readAll(db, yearLines); });
    report("moving cost of a year's sale lines", elapsedMs([&] {
               CostBook book;
               book.load();
               QSqlQuery q = db.run(yearLines);
               double total = 0;
               while (q.next())
                   total += q.value(3).toInt()
                            * book.movingAverageCost("2026-01-01", q.value(1).toString(), q.value(0).toLongLong(), "",
                                                     q.value(2).toString());
           }),
           allFloor + linesScan);

    // The stock reports as their windows fill them: the summaries of every goods item over the whole
    // period and over one month, under both cost methods, beside the one scan of every line that any
    // of them needs; the book ledger of the busiest goods item beside the read of its lines; the
    // transfer summary beside the grouped scan of the transfer lines.
    std::printf("%-44s %10s %10s %8s\n", "(stock reports)", "", "", "");
    {
        const QString since = QString::fromLatin1(LargeSet::kOpeningDate);
        const QString last = QString::fromLatin1(LargeSet::kLastDate);
        Query result(&db);
        struct Period {
            const char* name;
            QString from, to;
        };
        const Period periods[] = {{"whole period", since, last},
                                  {"one month", QStringLiteral("2026-06-01"), QStringLiteral("2026-06-30")}};
        for (const Period& p : periods) {
            report(qPrintable(QStringLiteral("stock quantity summary, %1").arg(QLatin1String(p.name))), elapsedMs([&] {
                       result.open(StockQtySummaryColumns());
                       BuildStockQtySummary(&result, p.from, p.to, QString(), QString(), QString());
                   }),
                   allFloor);
            for (const QString& method : {CostMethodMoving, CostMethodMonthly}) {
                G.CostMethod = method;
                report(qPrintable(QStringLiteral("stock book summary, %1, %2")
                                      .arg(QLatin1String(p.name), method == CostMethodMoving ? "moving" : "monthly")),
                       elapsedMs([&] {
                           result.open(StockBookSummaryColumns());
                           BuildStockBookSummary(&result, p.from, p.to, QString(), QString(), QString());
                       }),
                       allFloor);
            }
        }
        G.CostMethod = CostMethodMoving;
        std::printf("%-44s %10d rows\n", "  (stock book summary)", result.recordCount());
        // A ledger lists movements: its floor is the goods item's lines read in date order.
        const double ledgerFloor = elapsedMs([&] {
            QSqlQuery q = db.run(QStringLiteral("select a.rq, a.dh, a.ckid, a.ckid1, b.djlx, b.djlxmc, b.sl, b.dj, b.je"
                                                " from ywmx b join ywhz a on a.dh = b.dh and a.djlx = b.djlx where b.bh = :bh"
                                                " and a.djlx in (%1) order by a.rq, b.id")
                                     .arg(kMovementKinds),
                                 {{"bh", goodsCode(0)}});
            while (q.next()) {
            }
        });
        // The summary as its window shows it, grid and all.
        auto* window = WindowRegistry::instance<Tfrm_zmkchzb>();
        report("stock book summary, window", elapsedMs([&] {
                   window->runBuilder(StockBookSummaryColumns(), [&](Query* r) {
                       BuildStockBookSummary(r, since, last, QString(), QString(), QString());
                   });
               }),
               allFloor);
        for (const QString& method : {CostMethodMoving, CostMethodMonthly}) {
            G.CostMethod = method;
            report(qPrintable(QStringLiteral("stock book ledger, busiest goods, %1")
                                  .arg(method == CostMethodMoving ? "moving" : "monthly")),
                   elapsedMs([&] {
                       result.open(StockBookLedgerColumns());
                       BuildStockBookLedger(&result, since, last, goodsCode(0), QString());
                   }),
                   ledgerFloor);
        }
        G.CostMethod = CostMethodMoving;
        std::printf("%-44s %10d rows\n", "  (stock book ledger)", result.recordCount());
        report("transfer summary", elapsedMs([&] {
                   BuildTransferSummarySql(&result, since, last, {}, {}, {}, {}, {}, {}, {}, {});
               }),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select b.bh, a.ck, a.ck1, sum(b.sl), sum(b.je) from ywhz a"
                                                       " join ywmx b on b.dh = a.dh and b.djlx = '16' where a.djlx = '16'"
                                                       " group by b.bh, a.ck, a.ck1"));
                   while (q.next()) {
                   }
               }));
        std::printf("%-44s %10d rows\n", "  (transfer summary)", result.recordCount());
    }

    // The purchasing reports as their windows fill them: the purchase summary of every goods over
    // the whole period beside one scan of the receipt and return lines; the payables summary of
    // every supplier and the statement of the busiest one beside one scan of their documents.
    std::printf("%-44s %10s %10s %8s\n", "(purchasing reports)", "", "", "");
    {
        const QDate first = QDate::fromString(QString::fromLatin1(LargeSet::kOpeningDate), Qt::ISODate);
        const QDate last = QDate::fromString(QString::fromLatin1(LargeSet::kLastDate), Qt::ISODate);
        const FilterSql summary = PurchaseReportSql::purchaseSummary(first, last, [](FilterSql&) {});
        Query result(&db);
        // A row per goods cannot come from less than one grouped scan of the same lines.
        report("purchase summary", elapsedMs([&] { result.open(summary.sql(), summary.params()); }),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select m.bh, sum(m.sl), sum(m.je) from ywmx m join ywhz h"
                                                       " on h.dh = m.dh and h.djlx = m.djlx where m.djlx in ('06', '07')"
                                                       " and h.rq >= :from and h.rq <= :to group by m.bh"),
                                        summary.params());
                   while (q.next()) {
                   }
               }));

        const QString payableKinds = QStringLiteral("djlx in ('03', '05', '06', '07', '08', '27')");
        const QString from = QStringLiteral("2026-01-01");
        const QString to = QString::fromLatin1(LargeSet::kLastDate);
        report("payables summary", elapsedMs([&] {
                   result.open(PayableSummaryColumns());
                   BuildPayableSummary(&result, from, to, QString());
               }),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select wlid, sum(je), sum(fkje) from ywhz where %1 group by wlid")
                                            .arg(payableKinds));
                   while (q.next()) {
                   }
               }));
        const QString busiest =
            db.scalar(QStringLiteral("select wlid from ywhz where %1 and wlid <> '' group by wlid order by count(*) desc limit 1")
                          .arg(payableKinds))
                .toString();
        // The statement of the busiest supplier over the whole period.
        const QString since = QString::fromLatin1(LargeSet::kOpeningDate);
        // A statement lists documents: its floor is the supplier's documents read in date order.
        // Both take under a millisecond: the best of many runs of each.
        report("payables ledger", elapsedMs([&] {
                   result.open(PayableDetailColumns());
                   BuildPayableDetail(&result, since, to, busiest);
               }, kLedgerRuns),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select rq, dh, djlx, je, fkje, cgzr, yfcd from ywhz"
                                                       " where wlid = :w and %1 order by rq, id")
                                            .arg(payableKinds),
                                        {{"w", busiest}});
                   while (q.next()) {
                   }
               }, kLedgerRuns));
        std::printf("%-44s %10d rows\n", "  (payables ledger)", result.recordCount());
    }

    // The account reports as their windows fill them: the summary of every account and the statement
    // of the busiest one over the whole period, each beside one read of the documents it needs.
    std::printf("%-44s %10s %10s %8s\n", "(account reports)", "", "", "");
    {
        const QString moneyKinds =
            QStringLiteral("djlx in ('04', '05', '06', '07', '08', '09', '10', '11', '12', '20', '21', '22', '26', '27')");
        const QString since = QString::fromLatin1(LargeSet::kOpeningDate);
        const QString from = QStringLiteral("2026-01-01");
        const QString to = QString::fromLatin1(LargeSet::kLastDate);
        Query result(&db);
        // A row per account cannot come from less than one grouped scan of the money documents.
        report("account summary", elapsedMs([&] {
                   result.open(AccountSummaryColumns());
                   BuildAccountSummary(&result, from, to, QString());
               }),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select yhzhid, sum(je), sum(fkje), sum(skje) from ywhz"
                                                       " where %1 group by yhzhid")
                                            .arg(moneyKinds));
                   while (q.next()) {
                   }
               }));
        std::printf("%-44s %10d rows\n", "  (account summary)", result.recordCount());
        const QString busiest =
            db.scalar(QStringLiteral("select yhzhid from ywhz where %1 and yhzhid <> '' group by yhzhid"
                                     " order by count(*) desc limit 1")
                          .arg(moneyKinds))
                .toString();
        // A statement lists documents: its floor is the account's documents read in date order.
        report("account ledger", elapsedMs([&] {
                   result.open(AccountDetailColumns());
                   BuildAccountDetail(&result, since, to, busiest);
               }),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select rq, dh, djlx, wldw, yhzhid, yhzhid1, je, fkje, skje"
                                                       " from ywhz where (yhzhid = :a and %1) or (djlx = '22' and"
                                                       " yhzhid1 = :a) order by rq, id")
                                            .arg(moneyKinds),
                                        {{"a", busiest}});
                   while (q.next()) {
                   }
               }));
        std::printf("%-44s %10d rows\n", "  (account ledger)", result.recordCount());
    }

    // The sales reports as their windows fill them: the sales summary of every goods over the whole
    // period beside one grouped scan of the delivery and return lines; the receivables summary of
    // every customer and the statement of the busiest one beside one scan of their documents; the
    // margin of every goods over a year under both cost methods beside a read of every movement (the
    // costing's floor) and of the year's sale lines.
    std::printf("%-44s %10s %10s %8s\n", "(sales reports)", "", "", "");
    {
        const QDate first = QDate::fromString(QString::fromLatin1(LargeSet::kOpeningDate), Qt::ISODate);
        const QDate last = QDate::fromString(QString::fromLatin1(LargeSet::kLastDate), Qt::ISODate);
        const FilterSql summary = SalesReportSql::salesSummary(first, last, [](FilterSql&) {});
        Query result(&db);
        report("sales summary", elapsedMs([&] { result.open(summary.sql(), summary.params()); }),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select m.bh, sum(m.sl), sum(m.je) from ywmx m join ywhz h"
                                                       " on h.dh = m.dh and h.djlx = m.djlx where m.djlx in ('10', '11')"
                                                       " and h.rq >= :from and h.rq <= :to group by m.bh"),
                                        summary.params());
                   while (q.next()) {
                   }
               }));
        std::printf("%-44s %10d rows\n", "  (sales summary)", result.recordCount());

        const QString receivableKinds = QStringLiteral("djlx in ('02', '09', '10', '11', '12', '26')");
        const QString since = QString::fromLatin1(LargeSet::kOpeningDate);
        const QString from = QStringLiteral("2026-01-01");
        const QString to = QString::fromLatin1(LargeSet::kLastDate);
        report("receivable summary", elapsedMs([&] {
                   result.open(ReceivableSummaryColumns());
                   BuildReceivableSummary(&result, from, to, QString());
               }),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select wlid, sum(je), sum(skje) from ywhz where %1 group by wlid")
                                            .arg(receivableKinds));
                   while (q.next()) {
                   }
               }));
        std::printf("%-44s %10d rows\n", "  (receivable summary)", result.recordCount());
        // With LANCHUAN_SCREENSHOTS naming a folder, the summary's window over the whole period is
        // left there as a picture, scrolled down to its totals.
        if (const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS"); !pictures.isEmpty()) {
            auto* window = WindowRegistry::instance<Tfrm_yshzb>();
            window->show();
            window->setPeriod(QDate::fromString(since, Qt::ISODate), QDate::fromString(to, Qt::ISODate));
            window->runBuilder(ReceivableSummaryColumns(),
                               [&](Query* r) { BuildReceivableSummary(r, since, to, QString()); });
            window->DBGridEh1->scrollToBottom();
            QCoreApplication::processEvents();
            window->grab().save(QDir(pictures).filePath(QStringLiteral("receivable-summary-large.png")));
            window->close();
            QCoreApplication::processEvents();
        }
        const QString busiest =
            db.scalar(QStringLiteral("select wlid from ywhz where %1 and wlid <> '' group by wlid order by count(*) desc limit 1")
                          .arg(receivableKinds))
                .toString();
        report("receivable ledger", elapsedMs([&] {
                   result.open(ReceivableDetailColumns());
                   BuildReceivableDetail(&result, since, to, busiest);
               }, kLedgerRuns),
               elapsedMs([&] {
                   QSqlQuery q = db.run(QStringLiteral("select rq, dh, djlx, je, skje, xszr, yscd from ywhz"
                                                       " where wlid = :w and %1 order by rq, id")
                                            .arg(receivableKinds),
                                        {{"w", busiest}});
                   while (q.next()) {
                   }
               }, kLedgerRuns));
        std::printf("%-44s %10d rows\n", "  (receivable ledger)", result.recordCount());

        // The margin costs every line on the costing routines: its floor is the plain read of every
        // movement that is the costing's floor and one read of the year's sale lines.
        const double marginFloor = elapsedMs([&] {
            db.scalar(QStringLiteral("select sum(sl) + sum(je) from ywmx"));
        }) + elapsedMs([&] {
            QSqlQuery q = db.run(QStringLiteral("select a.id, a.rq, b.bh, b.sl, b.je from ywhz a join ywmx b"
                                                " on b.dh = a.dh and b.djlx = a.djlx where a.djlx in ('10', '11')"
                                                " and a.rq >= '2026-01-01' and a.rq <= '2026-12-31'"));
            while (q.next()) {
            }
        });
        const QString method = G.CostMethod;
        for (const QString& m : {CostMethodMonthly, CostMethodMoving}) {
            G.CostMethod = m;
            const QByteArray name = m == CostMethodMonthly ? "sales margin (monthly)" : "sales margin (moving)";
            report(name.constData(), elapsedMs([&] {
                       result.open(SalesMarginColumns());
                       BuildSalesMargin(&result, from, to, {}, {}, {}, {}, {}, {});
                   }),
                   marginFloor);
        }
        G.CostMethod = method;
        std::printf("%-44s %10d rows\n", "  (sales margin)", result.recordCount());

        // The margin of the whole period as its window shows it: the rows built, the grid laid out
        // and painted, beside the read of every movement and of the period's sale lines.
        const QString lastDay = QString::fromLatin1(LargeSet::kLastDate);
        const double wholeFloor = elapsedMs([&] {
            db.scalar(QStringLiteral("select sum(sl) + sum(je) from ywmx"));
        }) + elapsedMs([&] {
            QSqlQuery q = db.run(QStringLiteral("select a.id, a.rq, b.bh, b.sl, b.je from ywhz a join ywmx b"
                                                " on b.dh = a.dh and b.djlx = a.djlx where a.djlx in ('10', '11')"
                                                " and a.rq >= :from and a.rq <= :to"),
                                 {{"from", since}, {"to", lastDay}});
            while (q.next()) {
            }
        });
        result.close();
        auto* window = WindowRegistry::instance<Tfrm_spxsmlb>();
        window->show();
        QCoreApplication::processEvents();
        const double before = residentMb();
        report("sales margin, whole period, window", elapsedMs([&] {
                   window->runBuilder(SalesMarginColumns(), [&](Query* r) {
                       BuildSalesMargin(r, since, lastDay, {}, {}, {}, {}, {}, {});
                   });
                   window->repaint();
                   QCoreApplication::processEvents();
               }, 1),
               wholeFloor);
        const double open = residentMb();
        const int rows = window->result()->recordCount();
        window->close();
        QCoreApplication::processEvents();
        WaitForFreedRows();
        std::printf("%-44s %10d rows, %.0f MB before, %.0f MB open, %.0f MB closed\n", "  (sales margin, window)", rows,
                    before, open, residentMb());
    }

    // The repair materials of a year, every order, costed line by line under the settings' method:
    // its floor is the plain read of the same rows (the orders joined to their material lines and
    // requisition headers) and the read of every movement that the costing needs.
    std::printf("%-44s %10s %10s %8s\n", "(repair)", "", "", "");
    {
        const QString from = QStringLiteral("2026-01-01");
        const QString to = QString::fromLatin1(LargeSet::kLastDate);
        // The plain read of the rows the repair materials show for a period: the orders joined to
        // their material lines and requisition headers.
        const auto readRows = [&db](const QString& from, const QString& to) {
            QSqlQuery q = db.run(QStringLiteral("select a.zt, a.dh, a.jsrq, a.cph, a.wlid, a.wldw, a.lxr, b.xz1, b.bh, b.mc,"
                                                " b.dw, b.sl, b.dj, b.je, c.id, c.rq, c.ckid from wxhz a"
                                                " left join ywmx b on b.wxdh = a.dh and b.wxdjlx = '99'"
                                                " left join ywhz c on c.dh = b.dh and c.djlx = '24'"
                                                " where a.rq >= :from and a.rq <= :to"),
                                 {{"from", from}, {"to", to}});
            while (q.next()) {
            }
        };
        const double floorMs = elapsedMs([&] { readRows(from, to); }) + elapsedMs([&] { db.scalar(QStringLiteral("select sum(sl) + sum(je) from ywmx")); });
        Query result(&db);
        report("repair materials", elapsedMs([&] {
                   result.open(RepairMaterialsColumns());
                   BuildRepairMaterials(&result, from, to, {});
               }),
               floorMs);
        std::printf("%-44s %10d rows (%s)\n", "  (repair materials)", result.recordCount(),
                    G.CostMethod == CostMethodMoving ? "moving" : "monthly");

        // 维修材料查询 over one month as its window shows it (rows built, grid fitted and painted),
        // under both cost methods. The cost of a line is the average in force when it was issued:
        // that average comes from every earlier movement of its goods, which no read of the shown
        // rows alone can give. The floor is the plain read of the rows shown and the read of the
        // movements of the goods shown, through the goods index.
        const QString monthFrom = QStringLiteral("2026-06-01");
        const QString monthTo = QStringLiteral("2026-06-30");
        const double monthRows = elapsedMs([&] { readRows(monthFrom, monthTo); });
        QStringList shownGoods;
        {
            QSqlQuery q = db.run(QStringLiteral("select distinct b.bh from wxhz a join ywmx b on b.wxdh = a.dh and"
                                                " b.wxdjlx = '99' join ywhz c on c.dh = b.dh and c.djlx = '24'"
                                                " where a.rq >= :from and a.rq <= :to"),
                                 {{"from", monthFrom}, {"to", monthTo}});
            while (q.next())
                shownGoods << q.value(0).toString();
        }
        const double shownMovements = elapsedMs([&] {
            for (const QString& g : shownGoods)
                db.scalar(goodsMovements, {{"bh", g}});
        });
        const double monthFloor = monthRows + shownMovements;
        auto* window = WindowRegistry::instance<Tfrm_wxcllb>();
        window->show();
        QCoreApplication::processEvents();
        const QString method = G.CostMethod;
        for (const QString& m : {CostMethodMoving, CostMethodMonthly}) {
            G.CostMethod = m;
            const QByteArray name = m == CostMethodMonthly ? "repair materials, one month, window (monthly)"
                                                           : "repair materials, one month, window (moving)";
            const double ms = elapsedMs([&] {
                window->runBuilder(RepairMaterialsColumns(),
                                   [&](Query* r) { BuildRepairMaterials(r, monthFrom, monthTo, {}); });
                window->repaint();
                QCoreApplication::processEvents();
            });
            report(name.constData(), ms, monthFloor);
        }
        G.CostMethod = method;
        std::printf("%-44s %10d rows, %d goods; the floor: the rows read in %.1f ms and the movements of those"
                    " goods in %.1f ms\n",
                    "  (repair materials, one month)", window->result()->recordCount(), int(shownGoods.size()),
                    monthRows, shownMovements);
        window->close();
        QCoreApplication::processEvents();
    }

    // The drill-down from 销售明细表 (a month's lines) into the 销售出库单 of a row, until the
    // document's window is shown and painted with its header and lines, beside the plain read of
    // the rows it shows (the delivery's header and its lines). The first drill-down also makes the
    // window; the line is the fastest of the drill-downs after it.
    std::printf("%-44s %10s %10s %8s\n", "(drill-down)", "", "", "");
    {
        const QDate from(2026, 6, 1);
        const QDate to(2026, 6, 30);
        auto* detail = WindowRegistry::instance<Tfrm_xsmxb>();
        detail->show();
        QCoreApplication::processEvents();
        const FilterSql sql = SalesReportSql::salesDetail(from, to, [](FilterSql&) {});
        detail->setPeriod(from, to);
        detail->runSql(sql.sql(), sql.params());
        Query* rows = detail->result();
        rows->locate(QStringLiteral("djlx"), QStringLiteral("10"));
        const int row = rows->row();
        const QString number = rows->str(QStringLiteral("dh")).trimmed();
        QElapsedTimer clock;
        double shownMs = 0;
        double readMs = 0;
        int lines = -1;
        const Modal::Hook previous = Modal::setHook([&](QDialog* d) {
            readMs = clock.nsecsElapsed() / 1e6;
            d->show();
            d->repaint();
            QCoreApplication::processEvents();
            shownMs = clock.nsecsElapsed() / 1e6;
            if (auto* document = qobject_cast<DocumentWindow*>(d))
                lines = document->config().lines->recordCount();
            d->hide();
            QCoreApplication::processEvents();
            return 0;
        });
        const auto drill = [&] {
            rows->setRow(row);
            shownMs = 0;
            // A clerk's click comes well after the report's own work, not as work that follows it
            // at once (which keeps the wait box of the work before it up).
            QThread::msleep(150);
            QCoreApplication::processEvents();
            clock.start();
            detail->ToolButton4Click();
            return shownMs;
        };
        const double first = drill();
        double best = 0;
        double bestRead = 0;
        for (int i = 0; i < kDrillRuns; ++i) {
            best = i == 0 ? drill() : std::min(best, drill());
            bestRead = i == 0 ? readMs : std::min(bestRead, readMs);
        }
        // The plain read, timed as the drill-downs are: after the same pause. The first statements
        // after a pause find the processor's caches and clock colder than reads run back to back.
        double floorMs = 0;
        for (int i = 0; i < kDrillRuns; ++i) {
            QThread::msleep(150);
            QCoreApplication::processEvents();
            clock.start();
            QSqlQuery h = db.run(QStringLiteral("select * from ywhz where djlx = '10' and dh = :dh"), {{"dh", number}});
            while (h.next()) {
            }
            QSqlQuery l = db.run(QStringLiteral("select * from ywmx where dh = :dh and djlx = '10' order by id"),
                                 {{"dh", number}});
            while (l.next()) {
            }
            const double ms = clock.nsecsElapsed() / 1e6;
            floorMs = i == 0 ? ms : std::min(floorMs, ms);
        }
        // What the window costs of its own: the same document window shown and painted as the
        // drill-down shows it, over the header and lines it already holds (the document is not
        // read again).
        auto* document = qobject_cast<DocumentWindow*>(WindowRegistry::window(DocumentOpeners::windowClassOf(QStringLiteral("10"))));
        double paintedMs = 0;
        for (int i = 0; i < 3; ++i) {
            shownMs = 0;
            clock.start();
            document->showModal();
            paintedMs = i == 0 ? shownMs : std::min(paintedMs, shownMs);
        }
        // A drill-down cannot show its document faster than the plain read of its rows and the
        // window shown and painted over them.
        report("drill-down, sales detail to delivery", best, floorMs + paintedMs);
        // The same drill-down until its window holds the document, before the window is shown,
        // beside the plain read alone.
        report("drill-down, the document read", bestRead, floorMs);
        Modal::setHook(previous);
        std::printf("%-44s %10d lines, %s, the first drill-down %.1f ms; the window shown and painted over the"
                    " rows it holds %.1f ms\n",
                    "  (drill-down)", lines, qPrintable(number), first, paintedMs);
        detail->close();
        QCoreApplication::processEvents();
    }
    moveLines(path);
    return memoryGiven;
}

// A clerk's pause before a click: the first statements after it find the processor's caches and
// clock colder than work run back to back, and so do the floors, timed after the same pause.
void clerksPause()
{
    QThread::msleep(150);
    QCoreApplication::processEvents();
}

// Marks the window and every widget in it to be painted again. The window's own update() would
// not do: a widget that covers its area is left as it was painted last, and only what changed in
// it is painted anew.
void updateWhole(QWidget* window)
{
    window->update();
    for (QWidget* w : window->findChildren<QWidget*>())
        w->update();
}

// Runs of a move or a close, each after a clerk's pause; the best of them is taken.
constexpr int kClickRuns = 8;

// 商品档案 closed as the clerk closes it, opened on its records page as the menu opens it (every
// goods item read): until the window is hidden and the events that follow are done. The floor is
// the plain freeing of the same rows on the spot: the goods read by the plain statement into
// plain rows of values, then freed, timed. A window that gives its rows back as it closes frees
// at least as much, unless it hands them to another thread; the memory lines check that the memory
// is given back all the same.
void closeLines(Database& db)
{
    std::printf("%-44s %10s %10s %8s\n", "(closing)", "", "", "");
    auto* goods = WindowRegistry::instance<Tfrm_spda>();
    double best = 0;
    int rows = 0;
    for (int i = 0; i < kClickRuns; ++i) {
        goods->selectPage(goods->TabSheet2);
        goods->show();
        QCoreApplication::processEvents();
        rows = goods->ado_spda->recordCount();
        WaitForFreedRows();
        clerksPause();
        QElapsedTimer clock;
        clock.start();
        goods->close();
        QCoreApplication::processEvents();
        const double ms = clock.nsecsElapsed() / 1e6;
        best = i == 0 ? ms : std::min(best, ms);
    }
    WaitForFreedRows();
    double floorMs = 0;
    for (int i = 0; i < kClickRuns; ++i) {
        auto plain = std::make_unique<std::vector<QVector<QVariant>>>();
        QSqlQuery q = db.run(QStringLiteral("select * from spda order by bh"));
        const int fields = q.record().count();
        while (q.next()) {
            QVector<QVariant> row(fields);
            for (int f = 0; f < fields; ++f)
                row[f] = q.value(f);
            plain->push_back(std::move(row));
        }
        q.finish();
        clerksPause();
        QElapsedTimer clock;
        clock.start();
        plain.reset();
        const double ms = clock.nsecsElapsed() / 1e6;
        floorMs = i == 0 ? ms : std::min(floorMs, ms);
    }
    report("商品档案 closed", best, floorMs);
    std::printf("%-44s %10d rows\n", "  (商品档案 closed)", rows);
}

// 转入车间 of a waiting work order, as the reception window (接车单) and its list make it on a
// clerk's click: the click until the window holds what it shows next, beside the plain statements
// of what it does; and the same click until the window is painted, beside those statements and
// the window painted over what it holds (every widget of it). The list drops the moved order and
// stands on the first waiting one it holds: its floor is the move itself (the compare-and-set
// update of the order's state, in a transaction of its own, committed). The reception window
// shows the first waiting order with its lines once the moved one is gone: its floor adds what it
// cannot show that order without, that order read by its key and its four line sets read. Each
// move is undone afterwards by a plain statement, untimed, so that the set stays as it was
// generated. The account set is opened to be written here, in the program's own journal mode,
// and given back in its own.
void moveLines(const QString& path)
{
    Database& db = *dm->ADOConnection1;
    db.openSqliteFile(path, Database::OpenMode::Existing);
    std::printf("%-44s %10s %10s %8s\n", "(repair moves)", "", "", "");
    const QVariantMap waitingState{{"zt", RepairState::waiting()}};
    const int waitingCount = db.scalar(QStringLiteral("select count(*) from wxhz where zt = :zt"), waitingState).toInt();
    QStringList waiting;
    {
        QSqlQuery q = db.run(QStringLiteral("select dh from wxhz where zt = :zt order by rq, id"), waitingState);
        while (q.next())
            waiting << q.value(0).toString().trimmed();
    }
    // Orders spread over the list, each moved once.
    int next = 0;
    const auto nextOrder = [&] {
        next = (next + 997) % int(waiting.size());
        return waiting.at(next);
    };
    const auto undo = [&db](const QString& dh) {
        db.exec(QStringLiteral("update wxhz set zt = :zt where dh = :dh"), {{"zt", RepairState::waiting()}, {"dh", dh}});
    };
    const Messages::Responder previous = Messages::setResponder([](const Messages::Box&) { return Messages::Answer::Yes; });
    const auto best = [](double& bestMs, int run, double ms) { bestMs = run == 0 ? ms : std::min(bestMs, ms); };

    double floorMs = 0, shownFloorMs = 0;
    const QString first = waiting.first();
    for (int i = 0; i < kClickRuns; ++i) {
        const QString dh = nextOrder();
        clerksPause();
        QElapsedTimer clock;
        clock.start();
        {
            // The move's own statements: the order held, then its state set from the one it had.
            Transaction t(db);
            db.run(QStringLiteral("select zt from wxhz where dh = :dh") + db.lockRows(), {{"dh", dh}}).finish();
            db.exec(QStringLiteral("update wxhz set zt = :to where dh = :dh and zt = :from"),
                    {{"to", RepairState::inWorkshop()}, {"from", RepairState::waiting()}, {"dh", dh}});
            t.commit();
        }
        const double moved = clock.nsecsElapsed() / 1e6;
        // What the reception window shows next: the first waiting order and its lines.
        readAll(db, QStringLiteral("select * from wxhz where dh = :dh"), {{"dh", first}});
        for (const char* table : {"wxgzmx", "wxxmmx", "wxfymx"})
            readAll(db, QStringLiteral("select * from %1 where dh = :dh order by rid").arg(QLatin1String(table)), {{"dh", first}});
        readAll(db, QStringLiteral("select * from ywmx where wxdjlx = '99' and wxdh = :dh order by id"), {{"dh", first}});
        best(floorMs, i, moved);
        best(shownFloorMs, i, clock.nsecsElapsed() / 1e6);
        undo(dh);
    }

    // The move clicked, then the window painted; `click` makes the move, `window` shows it.
    struct Timed {
        double held = 0, painted = 0, paintFloor = 0;
    };
    const auto timeMoves = [&](QWidget* window, const std::function<void(const QString&)>& prepare,
                               const std::function<void()>& click) {
        Timed t;
        for (int i = 0; i < kClickRuns; ++i) {
            const QString dh = nextOrder();
            prepare(dh);
            QCoreApplication::processEvents();
            clerksPause();
            QElapsedTimer clock;
            clock.start();
            click();
            const double held = clock.nsecsElapsed() / 1e6;
            window->repaint();
            QCoreApplication::processEvents();
            best(t.held, i, held);
            best(t.painted, i, clock.nsecsElapsed() / 1e6);
            undo(dh);
        }
        // What the window costs of its own: painted over what it holds, nothing read.
        for (int i = 0; i < kClickRuns; ++i) {
            clerksPause();
            updateWhole(window);
            QElapsedTimer clock;
            clock.start();
            window->repaint();
            QCoreApplication::processEvents();
            best(t.paintFloor, i, clock.nsecsElapsed() / 1e6);
        }
        return t;
    };

    auto* reception = WindowRegistry::instance<Tfrm_jcd>();
    const Timed fromWindow = timeMoves(
        reception,
        [&](const QString& dh) {
            reception->openOrder(dh);
            reception->show();
        },
        [&] { reception->ToolButton10Click(); });
    reception->close();
    QCoreApplication::processEvents();
    report("转入车间, reception window", fromWindow.held, shownFloorMs);
    report("转入车间, reception window, painted", fromWindow.painted, shownFloorMs + fromWindow.paintFloor);

    auto* list = WindowRegistry::instance<Tfrm_jcdlb>();
    list->show();
    QCoreApplication::processEvents();
    Query* listed = list->config().header;
    const Timed fromList = timeMoves(
        list, [&](const QString& dh) { listed->locate(QStringLiteral("dh"), dh); }, [&] { list->ToolButton5Click(); });
    list->close();
    QCoreApplication::processEvents();
    report("转入车间, reception list", fromList.held, floorMs);
    report("转入车间, reception list, painted", fromList.painted, floorMs + fromList.paintFloor);
    std::printf("%-44s %10d waiting of %d orders; painted over what it holds: the window %.1f ms, the list %.1f ms\n",
                "  (转入车间)", waitingCount, db.scalar(QStringLiteral("select count(*) from wxhz")).toInt(),
                fromWindow.paintFloor, fromList.paintFloor);
    receptionLines(db);
    Messages::setResponder(previous);
    db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

// 接车 of 汽修工单管理, with the manager listing every waiting order of the set (its query dialog's
// 状态 待修 over the whole period), on a clerk's click: until the reception window holds its new
// order ready for typing (shown, the number given, the focus on 单号); until it is painted; and
// until the clerk has closed it again (answering that the new order is given up) and is back on the
// list. Beside the plain statements of what a new order reads and writes: the numbers of the month
// that NewDocumentNumber looks at, the order the window stands on before the new one (the first
// waiting order, read by its key), the four line sets opened empty and the log row of "进入接车单",
// committed; the painted lines add the window painted over what it holds. The log rows are deleted
// afterwards, untimed. Runs on the set opened to be written, with every question answered Yes.
void receptionLines(Database& db)
{
    std::printf("%-44s %10s %10s %8s\n", "(接车 from 汽修工单管理)", "", "", "");
    const QString workDate = G.WorkDate;
    G.WorkDate = QString::fromLatin1(LargeSet::kLastDate);
    G.LoginUserName = QStringLiteral("系统管理员");
    const QVariant lastLog = db.scalar(QStringLiteral("select coalesce(max(id), 0) from sjlog"));
    const auto undo = [&db, &lastLog] {
        db.exec(QStringLiteral("delete from sjlog where id > :id"), {{"id", lastLog}});
    };
    const auto best = [](double& bestMs, int run, double ms) { bestMs = run == 0 ? ms : std::min(bestMs, ms); };

    auto* manager = WindowRegistry::instance<Tfrm_gdgl>();
    manager->show();
    QCoreApplication::processEvents();
    manager->WorkOrderFilterSql = WorkOrderFilter{};
    manager->WorkOrderFilterSql.from = QDate::fromString(QString::fromLatin1(LargeSet::kOpeningDate), Qt::ISODate);
    manager->WorkOrderFilterSql.to = QDate::fromString(QString::fromLatin1(LargeSet::kLastDate), Qt::ISODate);
    manager->WorkOrderFilterSql.state = RepairState::waiting();
    manager->reload();
    QCoreApplication::processEvents();
    const int listed = manager->ado_gdgl->recordCount();

    QElapsedTimer clock;
    double heldMs = 0, paintedMs = 0;
    QString number;
    const Modal::Hook previous = Modal::setHook([&](QDialog* d) {
        d->show();
        heldMs = clock.nsecsElapsed() / 1e6;
        d->repaint();
        QCoreApplication::processEvents();
        paintedMs = clock.nsecsElapsed() / 1e6;
        if (auto* reception = qobject_cast<Tfrm_jcd*>(d))
            number = reception->sets().header.str(QStringLiteral("dh"));
        d->close();
        return 0;
    });
    double held = 0, painted = 0, back = 0;
    for (int i = 0; i < kClickRuns; ++i) {
        clerksPause();
        clock.start();
        manager->ToolButton1Click();
        QCoreApplication::processEvents();
        best(back, i, clock.nsecsElapsed() / 1e6);
        best(held, i, heldMs);
        best(painted, i, paintedMs);
        undo();
    }
    auto* reception = WindowRegistry::instance<Tfrm_jcd>();
    // What the window costs of its own: shown and painted over the new order it holds, nothing read.
    double paintFloor = 0;
    reception->startNewOrder();
    undo();
    reception->show();
    for (int i = 0; i < kClickRuns; ++i) {
        clerksPause();
        updateWhole(reception);
        clock.start();
        reception->repaint();
        QCoreApplication::processEvents();
        best(paintFloor, i, clock.nsecsElapsed() / 1e6);
    }
    reception->close();
    QCoreApplication::processEvents();
    Modal::setHook(previous);

    const QString stem = QStringLiteral("QX") + QDate::fromString(G.WorkDate, Qt::ISODate).toString(QStringLiteral("yyyyMM"));
    double floorMs = 0;
    for (int i = 0; i < kClickRuns; ++i) {
        clerksPause();
        clock.start();
        readAll(db, QStringLiteral("select dh from wxhz where djlx = :kind and dh >= :low and dh <= :high"),
                {{"kind", QStringLiteral("99")}, {"low", stem + QStringLiteral("0001")}, {"high", stem + QStringLiteral("9999")}});
        readAll(db, QStringLiteral("select * from wxhz where zt = :zt order by rq, id limit 1"), {{"zt", RepairState::waiting()}});
        for (const char* table : {"wxgzmx", "wxxmmx", "ywmx", "wxfymx"})
            readAll(db, QStringLiteral("select * from %1 where 1 <> 1").arg(QLatin1String(table)));
        db.exec(QStringLiteral("insert into sjlog (id, czy, title, rq) select coalesce(max(id), 0) + 1, :czy, :title,"
                               " :rq from sjlog"),
                {{"czy", G.LoginUserName}, {"title", QStringLiteral("进入接车单")},
                 {"rq", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))}});
        best(floorMs, i, clock.nsecsElapsed() / 1e6);
        undo();
    }
    report("接车, 汽修工单管理", held, floorMs);
    report("接车, 汽修工单管理, painted", painted, floorMs + paintFloor);
    report("接车, 汽修工单管理, closed to the list", back, floorMs + paintFloor);
    std::printf("%-44s %10d waiting orders listed, new number %s; the window painted over what it holds %.1f ms\n",
                "  (接车)", listed, qPrintable(number), paintFloor);
    manager->close();
    QCoreApplication::processEvents();
    G.WorkDate = workDate;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAllModules();
    const QStringList args = app.arguments();
    const bool generate = args.size() >= 3 && args.at(1) == QLatin1String("generate");
    if (!(generate && args.size() <= 4) && !(args.size() == 3 && args.at(1) == QLatin1String("run"))) {
        std::fprintf(stderr, "usage: lanchuan-bench generate <file> [scale] | run <file>\n");
        return 2;
    }
    try {
        if (generate)
            LargeSet::generate(args.at(2), args.size() == 4 ? args.at(3).toDouble() : 1.0);
        else if (!run(args.at(2)))
            return 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.sql()));
        return 1;
    }
    return 0;
}

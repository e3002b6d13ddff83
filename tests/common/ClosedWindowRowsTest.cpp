#include "Database.h"
#include "GlobalState.h"
#include "GrossMargin.h"
#include "Grid.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_ckda.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_lsmlb.h"
#include "Tfrm_spda.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_wldwzl.h"
#include "WindowRegistry.h"

#include <QCoreApplication>
#include <functional>

LC_BOTH_BACKENDS

// The windows whose rows live in a dataset of the data module, which outlives them: the master
// lists, the work-order list and the margin reports. Each is opened and filled as its user fills it,
// then closed: its dataset is closed and holds no rows, its grid shows none, and opened again it
// reads its rows anew, with what was stored between.
namespace {

const int kRows = 3;

// `count` records of every kind the windows list, numbered from `first`.
void store(Database& db, int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        const QString n = QString::number(i);
        db.exec("insert into spda (bh, spmc, lxbm, lxmc) values (:bh, :mc, '01', '配件')",
                {{"bh", "G" + n}, {"mc", "商品" + n}});
        db.exec("insert into wldw (bh, mc) values (:bh, :mc)", {{"bh", "W" + n}, {"mc", "单位" + n}});
        db.exec("insert into ckda (bh, mc) values (:bh, :mc)", {{"bh", "C" + n}, {"mc", "仓库" + n}});
        db.exec("insert into wxhz (dh, rq, zt, cph, wldw, djlx, fx, je, zdr, bm) values (:dh, '2026-12-02', '待修',"
                " :cph, '单位', '99', 0, 0, '系统管理员', '维修部')",
                {{"dh", "QX20261200" + n}, {"cph", "沪A1000" + n}});
        for (const char* kind : {"10", "13"}) {
            const QString dh = QStringLiteral("D%1-%2").arg(QLatin1String(kind), n);
            db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, wlid, wldw) values (:dh, :kind, '2026-12-03', 'C1',"
                    " '仓库', 'W1', '单位')",
                    {{"dh", dh}, {"kind", QLatin1String(kind)}});
            db.exec("insert into ywmx (dh, djlx, bh, mc, lxbm, sl, dj, je, hsje) values (:dh, :kind, :bh, :bh, '01', 1, 5,"
                    " 5, 5)",
                    {{"dh", dh}, {"kind", QLatin1String(kind)}, {"bh", "G" + n}});
        }
    }
}

// A window as its user fills it, the master files on their records page as the menu opens them:
// `open` shows and fills it and returns the dataset of its rows.
struct Window {
    Form* window;
    Grid* grid;
    std::function<Query*()> open;
};

Window windowNamed(const QString& name)
{
    const QString from = QStringLiteral("2026-12-01");
    const QString to = QStringLiteral("2026-12-31");
    if (name == QLatin1String("商品档案")) {
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        return {w, w->DBGridEh2, [w] {
                    w->selectPage(w->TabSheet2);
                    w->show();
                    return w->ado_spda;
                }};
    }
    if (name == QLatin1String("往来单位")) {
        auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
        return {w, w->DBGridEh2, [w] {
                    w->selectPage(w->TabSheet2);
                    w->show();
                    return w->ado_wldw;
                }};
    }
    if (name == QLatin1String("仓库档案")) {
        auto* w = WindowRegistry::instance<Tfrm_ckda>();
        return {w, w->DBGridEh1, [w] {
                    w->show();
                    return w->dataSet;
                }};
    }
    if (name == QLatin1String("汽修工单管理")) {
        auto* w = WindowRegistry::instance<Tfrm_gdgl>();
        return {w, w->DBGridEh1, [w] {
                    w->show();
                    return w->ado_gdgl;
                }};
    }
    if (name == QLatin1String("零售毛利表")) {
        auto* w = WindowRegistry::instance<Tfrm_lsmlb>();
        return {w, w->DBGridEh1, [w, from, to] {
                    w->show();
                    w->runBuilder(RetailMarginColumns(),
                                  [=](Query* r) { BuildRetailMargin(r, from, to, {}, {}, {}, {}); });
                    return w->result();
                }};
    }
    auto* w = WindowRegistry::instance<Tfrm_spxsmlb>();
    return {w, w->DBGridEh1, [w, from, to] {
                w->show();
                w->runBuilder(SalesMarginColumns(),
                              [=](Query* r) { BuildSalesMargin(r, from, to, {}, {}, {}, {}, {}, {}); });
                return w->result();
            }};
}

} // namespace

class ClosedWindowRowsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        G.PeriodStart = QDate(2026, 12, 1);
        G.PeriodEnd = QDate(2026, 12, 31);
        G.PartnerKind = 2;
    }
    void cleanup() { WindowRegistry::destroyAll(); }

    void closedWindowHoldsNoRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("goods") << "商品档案";
        QTest::newRow("partners") << "往来单位";
        QTest::newRow("warehouses") << "仓库档案";
        QTest::newRow("work orders") << "汽修工单管理";
        QTest::newRow("retail margin") << "零售毛利表";
        QTest::newRow("sales margin") << "商品销售毛利表";
    }

    void closedWindowHoldsNoRows()
    {
        QFETCH(QString, name);
        TestAccountSet set;
        store(set.db(), 1, kRows);
        const Window w = windowNamed(name);
        Query* dataSet = w.open();
        QCoreApplication::processEvents();
        // The account set's own records, if any, and those stored here (a margin report adds its
        // 合计 row).
        const int rows = dataSet->recordCount();
        QVERIFY2(rows >= kRows, qPrintable(QString::number(rows)));
        QCOMPARE(w.grid->model()->rowCount(), rows);

        w.window->close();
        QCoreApplication::processEvents();
        QVERIFY(!dataSet->isActive());
        QCOMPARE(dataSet->recordCount(), 0);
        QCOMPARE(w.grid->model()->rowCount(), 0);

        // Opened again, it reads what is stored now.
        store(set.db(), kRows + 1, 1);
        QCOMPARE(w.open(), dataSet);
        QCoreApplication::processEvents();
        QCOMPARE(dataSet->recordCount(), rows + 1);
        w.window->close();
        QVERIFY(!dataSet->isActive());
    }
};

LC_TEST(ClosedWindowRowsTest)
#include "ClosedWindowRowsTest.moc"

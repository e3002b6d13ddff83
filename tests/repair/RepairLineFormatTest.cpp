/*
 * Stores one work order with labour, material and fee lines, opens it in the workshop window, and
 * compares what a grid cell displays with an expected money text. Every data row names a grid, a
 * row in it and a field, and builds its own account set and order. Windows are destroyed after
 * each run, so the next one opens on its own data.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "Query.h"
#include "RepairFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cjwx.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

// A line of a work order shows its price and its amount in one money format, as the program's
// other grids show money: 单价 and 金额 of labour and materials, the fee's 金额 and the footers.
namespace {
const QString kOrder = QStringLiteral("QX2026120001");

void addOrder(Database& db)
{
    RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, sxr, cph) "
            "values (:dh, '99', '2026-12-01', '在修', 0, '2026-12-05', 0, '张三', '沪A12345')",
            {{"dh", kOrder}});
    // The claim line carries price and amount 0, so the labour total stays 1000 + 0 = 1000.
    db.exec("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je) values (:dh, 'XM01', '发动机大修', '维修', 1, 1000, 1000),"
            " (:dh, 'XM02', '更换机油', '索赔', 1, 0, 0)",
            {{"dh", kOrder}});
    // Material lines point to their order through wxdjlx and wxdh, not dh as labour and fees do.
    // The amount is 2 × 1250.5 = 2501.
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, sl, dj, je, zk) "
            "values ('99', :dh, 'JY001', '机油', 2, 1250.5, 2501, 100)",
            {{"dh", kOrder}});
    db.exec("insert into wxfymx (dh, bh, mc, je) values (:dh, 'FY01', '拖车费', 1200)", {{"dh", kOrder}});
}
} // namespace

class RepairLineFormatTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // Qt runs this even when a check has ended the test early, so a failed row leaves no window to
    // the next one.
    void cleanup() { WindowRegistry::destroyAll(); }

    void priceAndAmountAlike_data()
    {
        QTest::addColumn<int>("set");  // 1 labour, 2 materials, 3 fees
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("labour 单价") << 1 << 0 << "dj" << "1,000.00";
        QTest::newRow("labour 金额") << 1 << 0 << "je" << "1,000.00";
        QTest::newRow("labour under a claim") << 1 << 1 << "je" << "0.00";
        QTest::newRow("material 单价") << 2 << 0 << "dj" << "1,250.50";
        QTest::newRow("material 金额") << 2 << 0 << "je" << "2,501.00";
        QTest::newRow("fee 金额") << 3 << 0 << "je" << "1,200.00";
    }
    void priceAndAmountAlike()
    {
        QFETCH(int, set);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        TestAccountSet account;
        addOrder(account.db());
        // The format has a currency sign but the expected texts have none: 1250.5 must appear as
        // 1,250.50.
        G.MoneyFormat = QStringLiteral("￥#,##0.00");
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(w->openOrder(kOrder));
        w->show();
        Grid* grid = w->lineSetGrid(set);
        QCOMPARE(GridCells::shown(grid, row, field), shown);
        // Labour has two lines, so its footer is 1,000.00 even for the row whose cell shows 0.00.
        // Materials and fees have one line each, so there the footer equals the cell.
        if (field == "je")
            QCOMPARE(grid->footerValue("je"), set == 1 ? QString("1,000.00") : shown);
    }
};

LC_TEST(RepairLineFormatTest)
#include "RepairLineFormatTest.moc"

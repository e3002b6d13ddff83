/*
 * Checks the text two sales windows put on screen: margin rates in grid cells and the three money
 * sums in a pick's footer. The margin case writes its own rows into the report's result, so it
 * needs no stored sales, while the pick case stores three documents and lets the window find them.
 * Both cases make their own account set, and the windows are destroyed after each case so that the
 * next one starts with new ones.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "GrossMargin.h"
#include "Query.h"
#include "SalesFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_xsdxz.h"
#include "Tfrm_xsskd.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

using namespace SalesFixture;

// What the sales margin and the delivery pick show: the rate with two decimals, the pick's sums
// as figures.
class SalesLooksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // 销售毛利率% with two decimals, in the rows and the total row alike.
    void marginRateHasTwoDecimals()
    {
        TestAccountSet set;
        auto* report = WindowRegistry::instance<Tfrm_spxsmlb>();
        report->show();
        const QList<QPair<double, QString>> rates{{-350, "-350.00"}, {39.1, "39.10"}, {0, "0.00"}, {100, "100.00"}};
        // Fills the result directly, one row per rate in the order of the list, so grid row i
        // belongs to rates.at(i). Every field but xsmll stays null.
        report->runBuilder(SalesMarginColumns(), [&](Query* r) {
            for (const auto& rate : rates) {
                QVector<QVariant> row(r->fieldCount());
                row[r->fieldIndex("xsmll")] = rate.first;
                r->appendRow(row);
            }
        });
        for (int i = 0; i < rates.size(); ++i)
            QCOMPARE(GridCells::shown(report->DBGridEh1, i, "xsmll"), rates.at(i).second);
    }

    // The pick's footers sum its rows: a return counts negative, and nothing listed sums to 0.00.
    void deliveryPickSums_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("footers");  // 总金额, 已结算金额, 未结算金额
        QTest::newRow("before 查询") << false << QStringList{"0.00", "0.00", "0.00"};
        // 100 + 2000.5 - 150 = 1,950.50 in total; 30 of it is settled, which leaves 1,920.50.
        QTest::newRow("listed") << true << QStringList{"1,950.50", "30.00", "1,920.50"};
    }
    void deliveryPickSums()
    {
        QFETCH(bool, listed);
        QFETCH(QStringList, footers);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        // Amounts are stored positive for both kinds; the minus for a return ('11') has to come
        // from the pick. The settled amount goes into skje2 while skje stays 0.
        const auto add = [&](const char* kind, const char* number, double total, double settled) {
            db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, bm, jbr, je, skje, skje2, zdr, zdrid) values"
                    " (:dh, :kind, '2026-12-02', 'K1', '客户甲', '销售部', '王销售', :je, 0, :settled, :zdr, :zdrid)",
                    {{"dh", number}, {"kind", kind}, {"je", total}, {"settled", settled},
                     {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
        };
        add("10", "XS2026120001", 100, 30);
        add("10", "XS2026120002", 2000.5, 0);
        add("11", "XT2026120001", 150, 0);
        auto* w = WindowRegistry::instance<Tfrm_xsskd>();
        w->ToolButton1Click();
        QVERIFY(w->commitField("wldw", "客户甲"));
        auto* pick = WindowRegistry::instance<Tfrm_xsdxz>();
        // The pick takes the customer and the allocations from the open receipt, so a new receipt
        // with its customer has to exist first, and the allocations are handed over before
        // prepare().
        pick->setAllocations(w->allocations());
        pick->prepare();
        if (listed) {
            pick->BitBtn1Click();
            QCOMPARE(pick->ado_pick->recordCount(), 3);
        }
        Grid* grid = pick->DBGridEh1;
        QCOMPARE((QStringList{grid->footerValue("je"), grid->footerValue("fkje"), grid->footerValue("wfkje")}), footers);
        // The rows show money as the lists do.
        if (listed)
            QCOMPARE(GridCells::shown(grid, 1, "je"), QString("2,000.50"));
    }
};

LC_TEST(SalesLooksTest)
#include "SalesLooksTest.moc"

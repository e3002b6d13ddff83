/*
 * Checks that the grids of two report windows keep a visible footer row whose cells are all empty.
 * Each data row pairs a window with the columns of its result and one quantity column. The test
 * shows the window, fills the result through runBuilder and then reads the footer cell by cell.
 * The windows come from WindowRegistry, and cleanup destroys them after each data row.
 */
#include "Grid.h"
#include "GridFooter.h"
#include "Query.h"
#include "ReportWindow.h"
#include "StockLedger.h"
#include "StockSummary.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

// The actual-stock reports carry one footer row under their rows, which shows no figures: the
// totals are rows of their own ("合计", "当前合计", "当前累计").
class ActualStockFooterTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void footerRowShowsNoFigures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("figure");  // a column with figures in every row
        QTest::newRow("实际库存汇总表") << "Tfrm_sjkchzb" << StockQtySummaryColumns() << "qmjcsl";
        QTest::newRow("实际库存明细表") << "Tfrm_sjkcmxb" << StockQtyLedgerColumns() << "jcsl";
    }
    void footerRowShowsNoFigures()
    {
        QFETCH(QString, window);
        QFETCH(QString, columns);
        QFETCH(QString, figure);
        TestAccountSet set;
        auto* report = qobject_cast<ReportWindow*>(WindowRegistry::window(window));
        QVERIFY(report);
        // The footer's isVisible below is true only once the window that holds it is shown.
        report->show();
        report->runBuilder(columns, [&](Query* r) {
            for (int quantity : {5, 7}) {
                // Only the figure column is filled; with 5 and 7 in it, a summing footer would
                // show 12 and fail.
                QVector<QVariant> row(r->fieldCount());
                row[r->fieldIndex(figure)] = quantity;
                r->appendRow(row);
            }
        });
        Grid* grid = report->DBGridEh1;
        QCOMPARE(grid->queryModel()->rowCount(), 2);
        QVERIFY(grid->hasFooter());
        auto* footer = grid->findChild<GridFooter*>();
        QVERIFY(footer && footer->isVisible() && footer->height() > 0);
        for (int i = 0; i < grid->gridColumnCount(); ++i)
            QCOMPARE(grid->footerValue(i), QString());
    }
};

LC_TEST(ActualStockFooterTest)
#include "ActualStockFooterTest.moc"

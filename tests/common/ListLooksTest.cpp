#include "DocumentListWindow.h"
#include "Grid.h"
#include "GridFooter.h"
#include "OrderPickDialog.h"
#include "Query.h"
#include "ReportWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

LC_BOTH_BACKENDS

// What the work-order lists, the repair queries and the order picks show a person: the footers,
// the toolbars in their order and the filter texts kept between showings.
namespace {

// The captions of the buttons a person sees on a toolbar, in their order.
QStringList shownCaptions(QWidget* w, const QString& toolbar)
{
    QStringList texts;
    auto* bar = w->findChild<QToolBar*>(toolbar);
    if (!bar)
        return texts;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (button && action->isVisible())
            texts << button->text();
    }
    return texts;
}

Grid* gridOf(QWidget* w)
{
    return w->findChild<Grid*>(QStringLiteral("DBGridEh1"));
}

// The footer row is on screen under the grid's rows, however many there are.
bool footerShown(Grid* grid)
{
    auto* footer = grid->findChild<GridFooter*>();
    return footer && footer->isVisible() && footer->height() > 0;
}

void addOrders(Database& db)
{
    db.exec("insert into wxhz (dh, rq, zt, wldw, cph) values"
            " ('WX1', '2026-12-01', '待修', '客户甲', '京A1'), ('WX2', '2026-12-02', '待修', '客户乙', '京A2'),"
            " ('WX3', '2026-12-03', '在修', '客户甲', '京A3'), ('WX4', '2026-12-04', '已完工', '客户甲', '京A4'),"
            " ('WX5', '2026-12-05', '已结算', '客户甲', '京A5'), ('WX6', '2026-12-06', '已出厂', '客户甲', '京A6')");
}
} // namespace

class ListLooksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // "记录数：" under the first column and the row count under the second, also on an empty list.
    void workOrderListsCountTheirRows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("rows");
        QTest::newRow("reception") << "Tfrm_jcdlb" << "2";
        QTest::newRow("workshop") << "Tfrm_cjwxlb" << "1";
        QTest::newRow("completion settlement") << "Tfrm_wgjsdlb" << "2";
        QTest::newRow("exit registration") << "Tfrm_ccdjdlb" << "1";
    }
    void workOrderListsCountTheirRows()
    {
        QFETCH(QString, window);
        QFETCH(QString, rows);
        for (const bool withRows : {false, true}) {
            TestAccountSet set;
            if (withRows)
                addOrders(set.db());
            QWidget* list = WindowRegistry::window(window);
            QVERIFY(list);
            list->show();
            Grid* grid = gridOf(list);
            QVERIFY(grid);
            QCOMPARE(grid->columnAt(0).fieldName, QString("dh"));
            QCOMPARE(grid->footerValue(0), QString("记录数："));
            QCOMPARE(grid->footerValue(1), withRows ? rows : QString("0"));
            QVERIFY(footerShown(grid));
            list->hide();
        }
    }

    // The repair queries: 业务明细 查询 打印 退出, "记录数：" and the count in the footer of an empty result.
    void repairQueriesToolbar_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"Tfrm_wxyw", "Tfrm_wxxmlb", "Tfrm_wxcllb", "Tfrm_qtfylb"})
            QTest::newRow(w) << w;
    }
    void repairQueriesToolbar()
    {
        QFETCH(QString, window);
        TestAccountSet set;
        auto* w = qobject_cast<ReportWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        w->show();
        QCOMPARE(shownCaptions(w, "ToolBar1"), (QStringList{"业务明细", "查询", "打印", "退出"}));
        Grid* grid = gridOf(w);
        QCOMPARE(grid->footerValue(0), QString("记录数："));
        QCOMPARE(grid->footerValue(1), QString("0"));
        QVERIFY(footerShown(grid));
        w->hide();
    }

    // The other report windows keep 打印 查询 … 格式 "退 出".
    void reportWindowsKeepTheirToolbar()
    {
        TestAccountSet set;
        auto* w = qobject_cast<ReportWindow*>(WindowRegistry::window("Tfrm_cghzb"));
        QVERIFY(w);
        w->show();
        QCOMPARE(shownCaptions(w, "ToolBar1"), (QStringList{"打印", "查询", "明细", "格式", "退 出"}));
        w->hide();
    }

    // The order picks keep the order number and goods code they were last given.
    void orderPickKeepsItsTexts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("purchase") << "Tfrm_cgddxz";
        QTest::newRow("sales") << "Tfrm_xsddxz";
    }
    void orderPickKeepsItsTexts()
    {
        QFETCH(QString, dialog);
        TestAccountSet set;
        auto* pick = qobject_cast<OrderPickDialog*>(WindowRegistry::window(dialog));
        QVERIFY(pick);
        pick->prepare();
        pick->DBEditEh2->setText("DD2026");
        pick->DBEditEh3->setText("A1");
        pick->prepare();  // shown again
        QCOMPARE(pick->DBEditEh2->text(), QString("DD2026"));
        QCOMPARE(pick->DBEditEh3->text(), QString("A1"));
        pick->DBEditEh2->clear();
        pick->DBEditEh3->clear();
    }
};

LC_TEST(ListLooksTest)
#include "ListLooksTest.moc"

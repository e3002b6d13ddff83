#include "DocumentListWindow.h"
#include "FileDialogs.h"
#include "Grid.h"
#include "PreparedReport.h"
#include "Query.h"
#include "RepairFixture.h"
#include "Report.h"
#include "ReportPreview.h"
#include "ReportText.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_printform.h"
#include "Tfrm_wxyw.h"
#include "WindowRegistry.h"

#include <QHeaderView>
#include <QSqlQuery>

LC_BOTH_BACKENDS

// What the work-order lists and 维修业务查询 show a clerk: the lists' 单位名称 and 车型 whole, with
// their titles; a settled order's 结算日期 printed by the query and the lists as their grids show
// it, the date alone on one line.
namespace {

// Two orders waiting for the workshop, of the demo vehicles with the longest owner and car type.
void addOrders(Database& db)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, je, cph, wldw, qclx, qcmc, wlid) values "
            "('QX2026120001', '99', '2026-12-01', '待修', 0, 0, '沪D20581', '上海浦江出租汽车有限公司', "
            "'丰田卡罗拉 1.2T', '卡罗拉', 'KH002'), "
            "('QX2026120002', '99', '2026-12-02', '待修', 0, 0, '沪C88123', '上海顺达物流有限公司', "
            "'五菱宏光 1.5L', '宏光', 'KH001')");
}
} // namespace

class RepairLooksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The reception list and the lists of the later states as they open: every text of 单位名称
    // and 车型, and every title, is shown whole, whatever room the screen leaves the grid.
    void listsShowNamesWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("state");
        QTest::newRow("接车单列表") << "Tfrm_jcdlb" << "待修";
        QTest::newRow("车间维修列表") << "Tfrm_cjwxlb" << "在修";
        QTest::newRow("完工结算单列表") << "Tfrm_wgjsdlb" << "已结算";
        QTest::newRow("出厂登记单列表") << "Tfrm_ccdjdlb" << "已出厂";
    }
    void listsShowNamesWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, state);
        TestAccountSet set;
        addOrders(set.db());
        set.db().exec("update wxhz set zt = :zt", {{"zt", state}});
        MessageRecorder messages;
        QWidget* list = WindowRegistry::window(window);
        QVERIFY(list);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        auto* grid = list->findChild<Grid*>(QStringLiteral("DBGridEh1"));
        QVERIFY(grid);
        QCOMPARE(grid->dataSet()->recordCount(), 2);
        const QFontMetrics titles(grid->horizontalHeader()->font());
        for (const char* field : {"wldw", "qclx"}) {
            const int column = grid->columnIndex(QLatin1String(field));
            QVERIFY(column >= 0);
            const QString title = grid->columnAt(column).title;
            QVERIFY2(grid->columnWidth(column) >= titles.horizontalAdvance(title) + 2 * grid->textMargin(),
                     qPrintable(title));
            for (int row = 0; row < 2; ++row) {
                const QString text = grid->shownText(row, column);
                QVERIFY2(grid->columnWidth(column) >= grid->figureWidth(text),
                         qPrintable(QString("%1 %2 < %3").arg(text).arg(grid->columnWidth(column)).arg(grid->figureWidth(text))));
            }
        }
        list->hide();
    }

    // 维修业务查询 prints a settled order's 结算日期 as its grid shows it: the date, on one line.
    void queryPrintsTheSettlementDate()
    {
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, 0);
        addOrders(db);
        db.exec("update wxhz set zt = '已结算', jsrq = '2026-12-07 14:35', wldw = '张先生', qclx = '朗逸' "
                "where dh = 'QX2026120001'");
        MessageRecorder messages;
        auto* query = WindowRegistry::instance<Tfrm_wxyw>();
        query->runSql("select a.* from wxhz a where a.djlx = :kind order by a.rq, a.id", {{"kind", "99"}});
        const int column = query->DBGridEh1->columnIndex("jsrq");
        QCOMPARE(query->DBGridEh1->shownText(0, column), QString("2026-12-07"));

        PreparedReport pages;
        ReportTemplate templ;
        ModalDriver driver([&](QDialog* d) {
            if (auto* form = qobject_cast<Tfrm_printform*>(d)) {
                form->BitBtn4Click();  // 预览
                templ = form->RMReport1->templ();
                form->BitBtn1Click();  // 返回
            } else if (auto* preview = qobject_cast<ReportPreview*>(d)) {
                pages = preview->prepared();
            }
            return 0;
        });
        query->ToolButton1Click();  // 打印
        double rowHeight = 0;
        for (const ReportBand& band : templ.bands)
            if (band.type == ReportBandType::Detail)
                rowHeight = band.height;
        QVERIFY(rowHeight > 0);
        QStringList dates;
        for (const ReportPage& page : pages.pages)
            for (const ReportOp& op : page.ops)
                if (op.band == ReportBandType::Detail && op.text.startsWith("2026-12-07")) {
                    dates << op.text;
                    QCOMPARE(op.rect.height(), rowHeight);  // one line: the row did not grow
                    QVERIFY(!op.wordWrap);
                }
        QCOMPARE(dates, QStringList{"2026-12-07"});
    }

    // The lists that show 结算日期 print it as they show it: the date, on one line.
    void listsPrintTheSettlementDate_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("汽修工单管理") << "gdgl";
        QTest::newRow("完工结算单列表") << "wgjsdlb";
        QTest::newRow("出厂登记单列表") << "ccdjdlb";
    }
    void listsPrintTheSettlementDate()
    {
        QFETCH(QString, form);
        TestAccountSet set;
        QSqlQuery q = set.db().run("select report from report where form = :form", {{"form", form}});
        QVERIFY(q.next());
        ReportTemplate templ;
        QVERIFY(templ.load(q.value(0).toByteArray()));
        int dates = 0;
        for (const ReportBand& band : templ.bands)
            for (const ReportItem& item : band.items)
                if (band.type == ReportBandType::Detail && item.text == QLatin1String("jsrq")) {
                    ++dates;
                    QCOMPARE(item.picture, QString("yyyy-MM-dd"));
                    QVERIFY(!item.wordWrap);
                }
        QCOMPARE(dates, 1);
    }

    // The work-order manager and the state lists print each order's number whole, on one line of
    // its row.
    void listsPrintTheNumberWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("state");
        QTest::newRow("汽修工单管理") << "Tfrm_gdgl" << "待修";
        QTest::newRow("车间维修列表") << "Tfrm_cjwxlb" << "在修";
        QTest::newRow("完工结算单列表") << "Tfrm_wgjsdlb" << "已结算";
        QTest::newRow("出厂登记单列表") << "Tfrm_ccdjdlb" << "已出厂";
    }
    void listsPrintTheNumberWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, state);
        TestAccountSet set;
        Database& db = set.db();
        addOrders(db);
        db.exec("update wxhz set zt = :zt, jsrq = '2026-12-07 14:35'", {{"zt", state}});
        MessageRecorder messages;
        QWidget* list = WindowRegistry::window(window);
        QVERIFY(list);
        list->show();
        PreparedReport pages;
        ModalDriver driver([&](QDialog* d) {
            if (auto* form = qobject_cast<Tfrm_printform*>(d)) {
                form->BitBtn4Click();  // 预览
                form->BitBtn1Click();  // 返回
            } else if (auto* preview = qobject_cast<ReportPreview*>(d)) {
                pages = preview->prepared();
            }
            return 0;
        });
        if (auto* manager = qobject_cast<Tfrm_gdgl*>(list))
            manager->ToolButton8Click();  // 打印
        else
            qobject_cast<DocumentListWindow*>(list)->ToolButton11Click();  // 打印
        QStringList numbers;
        for (const ReportPage& page : pages.pages)
            for (const ReportOp& op : page.ops)
                if (op.band == ReportBandType::Detail && op.text.startsWith("QX")) {
                    numbers << op.text;
                    const double room = ReportText::innerRect(op.rect).width() * 0.98;
                    // Wider than its room, a text is wrapped onto more lines.
                    QVERIFY2(ReportText::width(op.font, op.text) <= room,
                             qPrintable(QString("%1: %2 > %3").arg(op.text).arg(ReportText::width(op.font, op.text)).arg(room)));
                }
        numbers.sort();
        QCOMPARE(numbers, QStringList({"QX2026120001", "QX2026120002"}));
        list->hide();
    }
};

LC_TEST(RepairLooksTest)
#include "RepairLooksTest.moc"

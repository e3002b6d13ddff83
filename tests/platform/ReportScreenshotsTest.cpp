#include "DataSource.h"
#include "Grid.h"
#include "Query.h"
#include "Report.h"
#include "ReportDesignCanvas.h"
#include "ReportDesigner.h"
#include "ReportPageView.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "StandardReports.h"
#include "TestRegistry.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// Pictures of the grid, the preview and the designer for the documentation. Runs only when
// LANCHUAN_SCREENSHOTS names the folder to write them to, under a display of its own:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots tests_platform ReportScreenshotsTest
class ReportScreenshotsTest : public QObject {
    Q_OBJECT
private:
    QString m_folder;
    QTemporaryDir m_dir;
    Database m_db;
    Query m_list;

    void save(QWidget& w, const QString& name)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(200);
        QVERIFY(w.grab().save(m_folder + "/" + name));
    }

    static ReportItem item(ReportItemKind kind, const QString& text, const QRectF& rect, double size, int align,
                           int frame = FrameAll, bool bold = false)
    {
        ReportItem it;
        it.kind = kind;
        it.text = text;
        it.rect = rect;
        it.font.size = size;
        it.font.bold = bold;
        it.alignment = align | Qt::AlignVCenter;
        it.frame = frame;
        return it;
    }

    // A receipt list as the standard templates lay it out.
    void fillTemplate(ReportTemplate& t)
    {
        const double w = t.printableWidth();
        ReportBand& title = t.addBand(ReportBandType::Title, 24, 0);
        title.items << item(ReportItemKind::Variable, "本单位名称", {0, 0, w, 7}, 11, Qt::AlignHCenter, FrameNone)
                    << item(ReportItemKind::Text, "采购入库单列表", {0, 7, w, 9}, 16, Qt::AlignHCenter, FrameNone, true)
                    << item(ReportItemKind::Text, "期间：2026-12-01 至 2026-12-31", {0, 17, w / 2, 6}, 9, Qt::AlignLeft, FrameNone);
        const QList<std::tuple<QString, QString, double, bool>> columns{
            {"rq", "日期", 24, false}, {"dh", "单号", 34, false}, {"wldw", "供应商", 52, false},
            {"fkje", "付款金额", 28, true}, {"je", "金额", 28, true}, {"zdr", "制单人", 24, false}};
        ReportBand header{ReportBandType::ColumnHeader, 7, 1};
        ReportBand detail{ReportBandType::Detail, 6, 1};
        ReportBand summary{ReportBandType::Summary, 6.5, 1};
        double x = 0;
        for (const auto& [field, caption, width, sum] : columns) {
            header.items << item(ReportItemKind::Text, caption, {x, 0, width, 7}, 9, Qt::AlignHCenter, FrameAll, true);
            ReportItem value = item(ReportItemKind::Field, field, {x, 0, width, 6}, 9, sum ? Qt::AlignRight : Qt::AlignLeft);
            if (sum)
                value.picture = "#,##0.00";
            detail.items << value;
            ReportItem total = value;
            total.kind = sum ? ReportItemKind::Sum : ReportItemKind::Text;
            total.text = sum ? field : x == 0 ? "合计：" : x < 30 ? "共[COUNT(*)]条" : "";
            total.font.bold = true;
            summary.items << total;
            x += width;
        }
        t.bands << header << detail << summary;
        ReportBand& footer = t.addBand(ReportBandType::PageFooter, 7, 0);
        footer.items << item(ReportItemKind::Text, "第[PAGE]页 共[PAGES]页", {0, 1, w, 5}, 8, Qt::AlignHCenter, FrameNone);
    }

private slots:
    void initTestCase()
    {
        m_folder = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (m_folder.isEmpty())
            QSKIP("LANCHUAN_SCREENSHOTS is not set");
        QDir().mkpath(m_folder);
        m_db.openSqliteFile(m_dir.path() + "/shots.db", Database::OpenMode::Create);
        m_db.exec("create table ywhz (id integer primary key, xz integer, rq text, dh text, wldw text, fkje real,"
                  " je real, sh integer, zdr text)");
        const QStringList suppliers{"江门恒通汽配", "广州顺达配件", "佛山宏远轮胎", "中山利群油品"};
        m_db.begin();
        for (int i = 1; i <= 60; ++i)
            m_db.exec("insert into ywhz (xz, rq, dh, wldw, fkje, je, sh, zdr) values (:xz, :rq, :dh, :wl, :fk, :je, :sh, '系统管理员')",
                      {{"xz", i % 5 == 0 ? 1 : 0},
                       {"rq", QString("2026-12-%1").arg(1 + i / 3, 2, 10, QChar('0'))},
                       {"dh", QString("CG20261200%1").arg(i, 2, 10, QChar('0'))},
                       {"wl", suppliers.at(i % 4)},
                       {"fk", i % 2 ? 500.0 : 0.0},
                       {"je", 320 + i * 37.5},
                       {"sh", i % 3 ? 1 : 0}});
        m_db.commit();
        m_list.setDatabase(&m_db);
        m_list.open("select * from ywhz order by id");
    }

    void gridWithFooter()
    {
        DataSource source(&m_list);
        QWidget window;
        window.setWindowTitle("采购入库单列表");
        Grid* grid = new Grid(&window);
        GridColumn& xz = grid->addColumn("xz", "选择", 40);
        xz.kind = GridColumnKind::CheckBox;
        xz.footer = GridFooterKind::Text;
        xz.footerText = "合计：";
        grid->addColumn("rq", "日期", 90);
        grid->addColumn("dh", "单号", 120).footer = GridFooterKind::Count;
        grid->addColumn("wldw", "供应商", 130);
        for (const char* f : {"fkje", "je"}) {
            GridColumn& c = grid->addColumn(f, QString(f) == "je" ? "金额|合计" : "金额|已付", 100);
            c.displayFormat = "#,##0.00";
            c.footer = GridFooterKind::Sum;
        }
        GridColumn& sh = grid->addColumn("sh", "审核", 45);
        sh.kind = GridColumnKind::CheckBox;
        sh.readOnly = true;
        grid->addColumn("zdr", "制单人", 90);
        grid->setDataSource(&source);
        m_list.setRow(3);
        (new QVBoxLayout(&window))->addWidget(grid);
        window.resize(820, 420);
        save(window, "grid-footer.png");
    }

    void preview()
    {
        Report report;
        report.setDataSet(1, &m_list);
        report.setVariable("本单位名称", "澜川汽修汽配演示公司");
        fillTemplate(report.templ());
        ReportPreview preview(&report);
        preview.resize(900, 760);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.setZoomText("页宽");
        preview.findNext("广州顺达配件");
        preview.showPage(0);
        save(preview, "preview.png");
    }

    // A page of the standard list template as it prints: a total wider than its column, drawn
    // smaller rather than cut, and a long supplier name wrapped in a taller row.
    void printedPage()
    {
        m_db.exec("create table wide (id integer primary key, rq text, dh text, wldw text, fkje real, je real,"
                  " sh integer, zdr text)");
        const QStringList suppliers{"江门恒通汽配", "广州顺达配件", "上海博世汽车配件销售有限公司江门分公司（火花塞及点火线圈专营）",
                                    "佛山宏远轮胎"};
        for (int i = 1; i <= 8; ++i)
            m_db.exec("insert into wide (rq, dh, wldw, fkje, je, sh, zdr) values (:rq, :dh, :wl, :fk, :je, :sh, '系统管理员')",
                      {{"rq", QString("2026-12-%1").arg(i * 3, 2, 10, QChar('0'))},
                       {"dh", QString("CG20261200%1").arg(i, 2, 10, QChar('0'))},
                       {"wl", suppliers.at((i + 1) % 4)},
                       {"fk", i % 3 ? 50000.0 : 0.0},
                       {"je", 1560937.5 + (i % 2 ? 250000 : -250000)},
                       {"sh", i % 3 ? 1 : 0}});
        Query rows(&m_db);
        rows.open("select * from wide order by id");
        const QString money = "#,##0.00";
        ReportData data;
        data.dataSets[0] = &rows;
        data.setVariable("本单位名称", "澜川汽修汽配演示公司");
        data.setVariable("期间", "期间：2026-12-01 至 2026-12-31");
        const PreparedReport pages = ReportRenderer::prepare(
            MakeListReport("采购入库单列表", {{"rq", "日期", 80}, {"dh", "单号", 110}, {"wldw", "供应商", 130},
                                              {"fkje", "付款金额", 75, true, money}, {"je", "金额", 60, true, money},
                                              {"sh", "审核", 45}, {"zdr", "制单人", 70}}),
            data);
        QVERIFY(pages.unknownNames.isEmpty());
        QVERIFY(pages.pageText(0).contains("12,487,500.00"));
        const double pixelsPerMM = 5;
        const QSizeF mm = pages.pageSizeMM();
        QImage page(qRound(mm.width() * pixelsPerMM), qRound(mm.height() * pixelsPerMM), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        pages.paintPage(painter, 0, pixelsPerMM);
        painter.end();
        // The top of the page, which holds the table.
        QVERIFY(page.copy(0, 0, page.width(), qRound(116 * pixelsPerMM)).save(m_folder + "/print-wide-total.png"));
    }

    void designer()
    {
        Report report;
        report.setDataSet(1, &m_list);
        report.setVariable("本单位名称", "澜川汽修汽配演示公司");
        report.setFieldAlias(1, "bh", "编号");
        report.setFileName("系统提供模板");
        fillTemplate(report.templ());
        ReportDesigner designer(&report);
        designer.resize(1150, 700);
        designer.select(1, 2);
        save(designer, "designer.png");
    }
};

LC_TEST(ReportScreenshotsTest)
#include "ReportScreenshotsTest.moc"

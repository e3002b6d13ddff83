/*
 * Drives the report designer and the print preview through their public calls, through mouse and
 * key events and through hooks that stand in for dialogs, and checks the resulting template, pages
 * and files. A fixture supplies a table of 90 rows and a template with a title band and a detail
 * band. The designer edits that report's template in place, so the checks read the bands straight
 * from the report. The preview lays the same report out into pages, and changes to the paper or an
 * opened page file replace those pages. The steps within a test build on each other: band indices,
 * zoom, current page and queued dialog answers carry over from one check to the next.
 */
#include "FileDialogs.h"
#include "PrintDialogs.h"
#include "Query.h"
#include "Report.h"
#include "ReportDesignCanvas.h"
#include "ReportDesigner.h"
#include "ReportPageView.h"
#include "ReportPreview.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QFile>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {
// Member order matters: destruction runs backwards, so the report goes before the query it points
// to, the query before its database, and the database before the directory that holds its file.
struct Parts {
    Parts()
    {
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, bh text, mc text, je real)");
        // The recursion starts at 1 and adds a row while i < 90, so it ends with 90: bh runs from
        // P1 to P90 and mc from 零件1 to 零件90. The searches and the page counts below depend on
        // these values.
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 90)"
                " insert into t (bh, mc, je) select 'P' || i, '零件' || i, i from n");
        q.setDatabase(&db);
        q.open("select * from t order by id");
        report.setDataSet(1, &q);
        report.setVariable("本单位名称", "澜川汽修");
        // The title is filled before the second addBand, so this reference is no longer used once
        // the list of bands grows.
        ReportBand& title = report.templ().addBand(ReportBandType::Title, 12, 0);
        ReportItem name;
        name.kind = ReportItemKind::Variable;
        name.text = "本单位名称";
        name.rect = QRectF(0, 0, 80, 8);
        title.items << name;
        ReportBand& detail = report.templ().addBand(ReportBandType::Detail, 6);
        ReportItem bh;
        bh.kind = ReportItemKind::Field;
        bh.text = "bh";
        bh.rect = QRectF(0, 0, 30, 6);
        detail.items << bh;
        // The window title expected from the designer ends with this name.
        report.setFileName("系统提供模板");
    }
    QTemporaryDir dir;
    Database db;
    Query q;
    Report report;
};

QPoint centre(const QRect& r)
{
    return r.center();
}
} // namespace

// Each test builds its own Parts, since bands added or deleted in one would shift the indices that
// another expects.
class ReportDesignerTest : public QObject {
    Q_OBJECT
private slots:
    void bandsAndItemsAreAddedInPrintingOrder()
    {
        Parts p;
        ReportDesigner d(&p.report);
        QCOMPARE(d.windowTitle(), QString("报表设计 - 系统提供模板"));
        // The template starts as title 0, detail 1. The column header takes index 1 and pushes the
        // detail to 2; the page footer then gets 3, and the summary takes 3 in turn and pushes the
        // footer to 4. A new band becomes the selected one, which is why each addItem lands in the
        // band just added.
        const int header = d.addBand(ReportBandType::ColumnHeader);
        QCOMPARE(header, 1);  // between the title and the rows
        QCOMPARE(d.addItem(ReportItemKind::Text, "编号"), 0);
        QCOMPARE(d.addBand(ReportBandType::PageFooter), 3);
        QCOMPARE(d.addBand(ReportBandType::Summary), 3);
        d.addItem(ReportItemKind::Sum, "je");
        QCOMPARE(p.report.templ().bands[3].items[0].alignment & Qt::AlignRight, int(Qt::AlignRight));

        d.select(1, 0);
        d.setSelectedText("零件编号");
        ReportFont font;
        font.bold = true;
        font.size = 12;
        d.setSelectedFont(font);
        d.setSelectedAlignment(int(Qt::AlignHCenter | Qt::AlignVCenter));
        d.setSelectedFrame(FrameAll);
        const ReportItem& item = p.report.templ().bands[1].items[0];
        QCOMPARE(item.text, QString("零件编号"));
        QVERIFY(item.font.bold);
        QCOMPARE(item.frame, int(FrameAll));

        // The list of fields adds a field of its dataset to the selected band.
        auto* fields = d.findChild<QTreeWidget*>();
        QVERIFY(fields);
        QTreeWidgetItem* mc = nullptr;
        for (QTreeWidgetItem* top : fields->findItems("数据集1", Qt::MatchExactly))
            for (int i = 0; i < top->childCount(); ++i)
                if (top->child(i)->text(0) == "mc")
                    mc = top->child(i);
        QVERIFY(mc);
        // Item -1 selects the band itself. The signal is emitted directly, so no tree row has to
        // be visible; mc joins bh in the detail band as its second item.
        d.select(2, -1);
        emit fields->itemDoubleClicked(mc, 0);
        QCOMPARE(p.report.templ().bands[2].items.size(), 2);
        QCOMPARE(p.report.templ().bands[2].items[1].text, QString("mc"));
        QCOMPARE(p.report.templ().bands[2].items[1].dataSet, 1);
        QVERIFY(!fields->findItems("变量", Qt::MatchExactly).isEmpty());

        d.select(2, 0);
        d.deleteSelected();
        QCOMPARE(p.report.templ().bands[2].items.size(), 1);
        // Band 3 is the summary with its sum item; removing it leaves four of the five bands.
        d.select(3, -1);
        d.deleteSelected();  // a band with its items
        QCOMPARE(p.report.templ().bands.size(), 4);
    }

    // Items move and resize with the mouse, bands change height by their lower edge.
    void mouseMovesAndResizes()
    {
        Parts p;
        ReportDesigner d(&p.report);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        ReportDesignCanvas* canvas = d.canvas();
        const double perMM = canvas->pixelsPerMM();
        const QRectF before = p.report.templ().bands[1].items[0].rect;

        const QRect item = canvas->itemRect(1, 0);
        QTest::mousePress(canvas, Qt::LeftButton, {}, centre(item));
        QCOMPARE(canvas->selectedBand(), 1);
        QCOMPARE(canvas->selectedItem(), 0);
        QTest::mouseMove(canvas, centre(item) + QPoint(int(20 * perMM), 0));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, centre(item) + QPoint(int(20 * perMM), 0));
        const QRectF moved = p.report.templ().bands[1].items[0].rect;
        // The drag is cut to whole pixels, so the move can fall slightly short. At 3.78 pixels per
        // millimetre, for example, 20 mm becomes 75 pixels, or about 19.84 mm, well within the
        // half millimetre allowed.
        QVERIFY2(std::abs(moved.x() - before.x() - 20) <= 0.5, qPrintable(QString::number(moved.x())));
        QCOMPARE(moved.size(), before.size());

        // The rectangle is fetched again because the item has moved. Dragging its lower right
        // corner by 10 mm takes the width from 30 to about 40 and must leave the top left corner
        // where it was.
        const QRect grip = canvas->itemRect(1, 0);
        QTest::mousePress(canvas, Qt::LeftButton, {}, grip.bottomRight());
        QTest::mouseMove(canvas, grip.bottomRight() + QPoint(int(10 * perMM), 0));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, grip.bottomRight() + QPoint(int(10 * perMM), 0));
        const QRectF resized = p.report.templ().bands[1].items[0].rect;
        QVERIFY(std::abs(resized.width() - before.width() - 10) <= 0.5);
        QCOMPARE(resized.topLeft(), moved.topLeft());

        const QRect band = canvas->bandRect(1);
        // The item is as tall as its band, so their lower edges meet. Pressing near the band's
        // right end avoids the item and grips the band, whose height goes from 6 to about 10.
        const QPoint edge(band.right() - 5, band.bottom());
        QTest::mousePress(canvas, Qt::LeftButton, {}, edge);
        QCOMPARE(canvas->selectedItem(), -1);
        QTest::mouseMove(canvas, edge + QPoint(0, int(4 * perMM)));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, edge + QPoint(0, int(4 * perMM)));
        QVERIFY(std::abs(p.report.templ().bands[1].height - 10) <= 0.5);

        // The edge drag left only the band selected; this click selects the item again, so that
        // Delete removes the item and not the band.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(canvas->itemRect(1, 0)));
        QTest::keyClick(canvas, Qt::Key_Delete);
        QVERIFY(p.report.templ().bands[1].items.isEmpty());
    }

    void previewShowsTheDesignedTemplate()
    {
        Parts p;
        ReportDesigner d(&p.report);
        d.select(1, -1);
        d.addItem(ReportItemKind::Field, "mc");
        QStringList firstPage;
        // The driver acts on the dialog while preview() is running, so the text is copied out for
        // the checks afterwards. If no preview opens, the list stays empty and they fail.
        ModalDriver driver([&](QDialog* dialog) {
            if (auto* preview = qobject_cast<ReportPreview*>(dialog))
                firstPage = preview->prepared().pageText(0).split('\n');
            return 0;
        });
        d.preview();
        QVERIFY(firstPage.contains("澜川汽修"));
        QVERIFY(firstPage.contains("P1"));
        QVERIFY(firstPage.contains("零件1"));
    }

    void previewCommands()
    {
        Parts p;
        ReportPreview preview(&p.report);
        preview.resize(800, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const int pages = preview.prepared().pageCount();
        // The 90 rows of 6 mm need 540 mm of height. A second page is required below, where the
        // distance between two page tops serves as the page height.
        QVERIFY(pages >= 2);

        preview.setZoomText("200%");
        QCOMPARE(preview.zoom(), 2.0);
        // The fitting zooms follow the window: a page as wide as the view, a whole page in the view.
        auto* scroll = preview.findChild<QScrollArea*>();
        preview.setZoomText("页宽");
        QVERIFY(std::abs(preview.pageView()->width() - scroll->viewport()->width()) <= 2);
        preview.setZoomText("整页");
        const int pageHeight = preview.pageView()->pageTop(1) - preview.pageView()->pageTop(0);
        QVERIFY(pageHeight <= scroll->viewport()->height());
        QVERIFY(pageHeight > scroll->viewport()->height() / 2);
        // No zoom is set after this resize: the whole-page fit has to grow with the window by
        // itself.
        preview.resize(1000, 900);
        QVERIFY(preview.pageView()->pageTop(1) - preview.pageView()->pageTop(0) > pageHeight);

        QVERIFY(preview.findNext("P8"));
        QVERIFY(preview.findNext("P8"));  // P80 …
        // A failed search must not keep the next one from finding text that is there.
        QVERIFY(!preview.findNext("没有这个"));
        QVERIFY(preview.findNext("P90"));
        preview.setZoomText("100%");
        preview.showPage(pages - 1);
        QCOMPARE(preview.currentPage(), pages - 1);
        preview.showPage(0);
        QCOMPARE(preview.currentPage(), 0);

        // Page setup prepares the pages again on the new paper.
        PrintDialogs::setPageSetupHook([](QPageLayout& layout) {
            layout.setOrientation(QPageLayout::Landscape);
            return true;
        });
        QVERIFY(preview.pageSetup());
        PrintDialogs::setPageSetupHook({});
        QCOMPARE(p.report.templ().orientation, QPageLayout::Landscape);
        // Landscape paper is less tall, so fewer rows fit on each page and the count rises.
        QVERIFY(preview.prepared().pageCount() > pages);

        QTemporaryDir out;
        // Each file dialog takes one answer, in this order: save pages, open pages, PDF,
        // spreadsheet, and an empty string for the cancelled PDF. A call added or moved below
        // needs the list changed with it. The two names without an ending check that .lcp and
        // .xlsx are appended.
        QStringList answers{out.path() + "/p", out.path() + "/p.lcp", out.path() + "/p.pdf", out.path() + "/p",
                            QString()};
        FileDialogs::setHook([&](const FileDialogs::Request&) { return answers.takeFirst(); });
        QVERIFY(preview.savePages());
        QVERIFY(QFile::exists(out.path() + "/p.lcp"));
        const QString before = preview.prepared().pageText(0);
        QVERIFY(preview.openPages());
        QCOMPARE(preview.prepared().pageText(0), before);
        QVERIFY(!preview.pageSetup());  // pages from a file have no template behind them
        QVERIFY(preview.exportPdf());
        QVERIFY(QFile::exists(out.path() + "/p.pdf"));
        QVERIFY(preview.exportXlsx());
        QVERIFY(QFile::exists(out.path() + "/p.xlsx"));
        QVERIFY(!preview.exportPdf());  // cancelled
        // The hook refers to the local list of answers, so it must not outlive this function.
        FileDialogs::setHook({});

        int printed = 0;
        // Sends the job to a PDF file, so no real printer is needed. Returning true stands for an
        // accepted dialog; the later hook returns false, and printPages must then report that
        // nothing was printed.
        PrintDialogs::setPrinterHook([&](QPrinter* printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(out.path() + "/printed.pdf");
            ++printed;
            return true;
        });
        QVERIFY(preview.printPages());
        PrintDialogs::setPrinterHook([](QPrinter*) { return false; });
        QVERIFY(!preview.printPages());
        PrintDialogs::setPrinterHook({});
        // The refusing hook does not count, so 1 means that the accepted print asked for a printer
        // exactly once.
        QCOMPARE(printed, 1);
        QVERIFY(QFile(out.path() + "/printed.pdf").size() > 1000);
    }
};

LC_TEST(ReportDesignerTest)
#include "ReportDesignerTest.moc"

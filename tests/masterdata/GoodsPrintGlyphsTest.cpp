/*
 * Takes one goods row from the list through the printing form to the preview and checks that a
 * special character is really drawn, not just kept in the text. It renders the same cell twice,
 * once as stored and once without the sign, and compares the number of dark pixels. One click
 * opens two dialogs in turn, and a single driver callback serves both by testing the dialog's
 * type.
 */
#include "GlobalState.h"
#include "ReportPageView.h"
#include "ReportPreview.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_printform.h"
#include "WindowRegistry.h"

#include <QImage>
#include <QTabWidget>
#include <QToolButton>

LC_BOTH_BACKENDS

// 商品档案 → 打印 → 预览 shows every character of the goods as stored: the "℃" of a 规格 is drawn,
// as the spreadsheet export keeps it, not left blank.
class GoodsPrintGlyphsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // QtTest runs this after a failed test as well, so no window of this test is left in the
    // registry for the next one.
    void cleanup() { WindowRegistry::destroyAll(); }

    void ggPrintsItsDegreeSign()
    {
        TestAccountSet set;
        const QString gg = QStringLiteral("-35℃ 2kg");
        set.db().exec("insert into spda (bh, spmc, gg, dw) values ('FD001', '防冻液', :gg, '桶')", {{"gg", gg}});

        MessageRecorder messages;
        QImage shown;
        QImage shownWithout;
        ModalDriver driver([&](QDialog* d) {
            if (auto* form = qobject_cast<Tfrm_printform*>(d)) {
                form->BitBtn4Click();  // 预览
                return 0;
            }
            auto* preview = qobject_cast<ReportPreview*>(d);
            if (!preview)
                return 0;
            const PreparedReport& pages = preview->prepared();
            // Stays -1 when the text is not on the first page or there is no page. The callback
            // then leaves shown null, which the check after the click reports.
            int op = -1;
            for (int i = 0; i < pages.pages.value(0).ops.size() && op < 0; ++i)
                if (pages.pages[0].ops[i].text == gg)
                    op = i;
            if (op < 0)
                return 0;
            ReportPageView* view = preview->pageView();
            view->setZoom(2);
            // Two pixels are cut off each side to keep the edges of the cell out of the count.
            const QRect cell = view->opRect(0, op).adjusted(2, 2, -2, -2);
            shown = view->grab(cell).toImage();
            // The same page with the sign taken out of the 规格, drawn the same way.
            PreparedReport without = pages;
            // Changes only the copy; the report held by the preview keeps its text.
            without.pages[0].ops[op].text = QStringLiteral("-35 2kg");
            ReportPageView other;
            other.setReport(&without);
            other.setZoom(2);
            other.resize(view->size());
            shownWithout = other.grab(cell).toImage();
            return 0;
        });
        QWidget* goods = WindowRegistry::window("Tfrm_spda");
        if (auto* tabs = goods->findChild<QTabWidget*>()) {
            // Switches the page without telling the window's tab handlers. The blocker ends with
            // this block, so later signals get through.
            const QSignalBlocker blocker(tabs);
            tabs->setCurrentIndex(1);
        }
        goods->show();
        goods->findChild<QToolButton*>("ToolButton6")->click();
        QCOMPARE(driver.shown(), (QStringList{"Tfrm_printform", "ReportPreview"}));
        QVERIFY2(!shown.isNull(), "the 规格 is on the first page of the preview");
        QVERIFY(messages.texts().isEmpty());

        const auto ink = [](const QImage& image) {
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
            return pixels;
        };
        // Rules out a blank drawing, against which any mark would pass.
        QVERIFY(ink(shownWithout) > 0);
        // The sign must add more than 20 dark pixels: with 300 in the cell without it, 321 is the
        // least that passes.
        QVERIFY2(ink(shown) > ink(shownWithout) + 20,
                 qPrintable(QString("%1 against %2").arg(ink(shown)).arg(ink(shownWithout))));
    }
};

LC_TEST(GoodsPrintGlyphsTest)
#include "GoodsPrintGlyphsTest.moc"

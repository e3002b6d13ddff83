#include "PreparedReport.h"
#include "ReportData.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "TestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Every character of a printed text is drawn, as the spreadsheet export keeps it: a character that
// the report's font has but draws blank (WenQuanYi Micro Hei has "℃", "℉", "ǎ", "Ⅴ" so) is drawn
// in a font that draws it, on the preview's page, in a PDF and so on paper.

namespace {

constexpr double scale = 8;  // pixels per millimetre of the pictures looked at
const QRectF cell(20, 10, 60, 8);

// A one-cell report of the text, laid out as every print is.
PreparedReport oneCell(const QString& text, bool bold, bool wrap, double width = cell.width())
{
    ReportTemplate t;
    ReportBand& title = t.addBand(ReportBandType::Title, 30, 0);
    ReportItem it;
    it.kind = ReportItemKind::Text;
    it.text = text;
    it.rect = QRectF(cell.left(), cell.top(), width, cell.height());
    it.font.size = 12;
    it.font.bold = bold;
    it.wordWrap = wrap;
    it.alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    title.items << it;
    return ReportRenderer::prepare(t, ReportData());
}

QImage painted(const PreparedReport& r)
{
    const QSizeF mm = r.pageSizeMM();
    QImage image(qRound(mm.width() * scale), qRound(mm.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    r.paintPage(painter, 0, scale);
    return image;
}

// The page of a PDF of the report, rasterised at the same scale.
QImage printed(const PreparedReport& r)
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/r.pdf";
    if (!r.exportPdf(pdf))
        return {};
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(scale * 25.4), "-f", "1", "-l", "1", "-singlefile", "-png", pdf,
                         dir.path() + "/page"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(dir.path() + "/page.png");
}

// The inked pixels of an area (millimetres) of a page picture, and the box around them.
struct Ink {
    int pixels = 0;
    QRectF box;
};
Ink inkOf(const QImage& image, const QRectF& area)
{
    Ink ink;
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int y = qCeil(area.top() * scale); y < qFloor(area.bottom() * scale) && y < image.height(); ++y)
        for (int x = qCeil(area.left() * scale); x < qFloor(area.right() * scale) && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                ++ink.pixels;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= 0)
        ink.box = QRectF(left / scale, top / scale, (right + 1 - left) / scale, (bottom + 1 - top) / scale);
    return ink;
}

} // namespace

class ReportGlyphsTest : public QObject {
    Q_OBJECT
private slots:
    // The text with the character inks clearly more than the text without it, where the character
    // stood blank before; on the page and in the PDF alike, plain, bold and wrapped.
    void everyCharacterIsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("without");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("℃ in a goods 规格") << "-35℃ 2kg" << "-35 2kg" << false << false << false;
        QTest::newRow("℃ in a wrapped name") << "-35℃ 2kg" << "-35 2kg" << false << true << false;
        QTest::newRow("℃ in bold") << "-35℃ 2kg" << "-35 2kg" << true << false << false;
        QTest::newRow("℃ in a PDF") << "-35℃ 2kg" << "-35 2kg" << false << false << true;
        QTest::newRow("℃ wrapped in a PDF") << "防冻液-35℃ 2kg" << "防冻液-35 2kg" << true << true << true;
        QTest::newRow("℉") << "-31℉" << "-31" << false << false << false;
        QTest::newRow("a pinyin vowel") << "Zǎo" << "Zo" << false << true << false;
        QTest::newRow("a Roman numeral") << "国Ⅴ" << "国" << false << false << true;
    }
    void everyCharacterIsDrawn()
    {
        QFETCH(QString, text);
        QFETCH(QString, without);
        QFETCH(bool, bold);
        QFETCH(bool, wrap);
        QFETCH(bool, pdf);
        const PreparedReport with = oneCell(text, bold, wrap);
        const PreparedReport less = oneCell(without, bold, wrap);
        QCOMPARE(with.pageText(0), text);
        const QImage a = pdf ? printed(with) : painted(with);
        const QImage b = pdf ? printed(less) : painted(less);
        QVERIFY(!a.isNull() && !b.isNull());
        // Where the cell stands on the paper, inside the page's margins.
        const QRectF at = with.pages.at(0).ops.at(0).rect;
        const Ink inkWith = inkOf(a, at);
        const Ink inkWithout = inkOf(b, at);
        QVERIFY(inkWithout.pixels > 0);
        // A glyph of 12 points inks dozens of pixels at this scale; a blank one none.
        QVERIFY2(inkWith.pixels > inkWithout.pixels + 25,
                 qPrintable(QString("%1 against %2").arg(inkWith.pixels).arg(inkWithout.pixels)));
    }

    // The drawn character is measured as drawn: a row of them in a cell too narrow for it is made
    // smaller to fit, and stays inside the cell.
    void aDrawnCharacterIsMeasuredAsDrawn()
    {
        const QString text = QString(10, QChar(0x2103));
        const PreparedReport r = oneCell(text, false, false, 30);
        QVERIFY(r.pages[0].ops[0].fontScale < 1);
        const QRectF box = r.pages.at(0).ops.at(0).rect;
        const Ink ink = inkOf(painted(r), box.adjusted(-5, -2, 20, 2));
        QVERIFY(ink.pixels > 0);
        QVERIFY2(ink.box.right() < box.right() - 0.5, qPrintable(QString::number(ink.box.right())));
        QVERIFY2(ink.box.width() > 0.7 * box.width(), qPrintable(QString::number(ink.box.width())));
    }
};

LC_TEST(ReportGlyphsTest)
#include "ReportGlyphsTest.moc"

/*
 * Draws laid-out report pages, searches their texts and turns them into compact JSON and back.
 * Printing and PDF export each prepare their device and end in paintAll(), which derives pixels
 * per millimetre from the device's resolution and hands page after page to paintPage(). There the
 * frames are drawn by a painter scaled to millimetres and the texts at the device's own scale.
 * save() and load() must agree on the JSON keys, and load() brings sizes and scales into range.
 */
#include "PreparedReport.h"

#include "ReportText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {
// save() writes this tag and load() refuses data without it, so changing it shuts out the files
// saved before.
const char* const preparedFormat = "lanchuan-prepared-report";

// Fonts are given in points of the paper. Text is drawn at the device's own scale (not through
// the millimetre scaling of the frames), with the point size that gives the paper size at
// pixelsPerMM: a bold face that the font lacks is then thickened by a device pixel, not by a
// millimetre.
QFont deviceFont(const ReportFont& f, double scale, const QPaintDevice* device, double pixelsPerMM)
{
    QFont font = ReportTemplate::qfont(f);
    const int dpi = device ? device->logicalDpiY() : 96;
    // At 600 dpi and 23.62 pixels per millimetre the factor is 25.4 x 23.62 / 600 = 1, so a 10
    // point font stays at 10; drawn at half as many pixels per millimetre it becomes 5.
    font.setPointSizeF(f.size * scale * 25.4 * pixelsPerMM / std::max(1, dpi));
    return font;
}

// A line that the device draws a little wider than the layout measured it is made smaller still:
// its text is never cut at the edge of its box.
void fitToDevice(QFont& font, const QString& text, double width, const QPaintDevice* device)
{
    const double widest = ReportText::deviceWidth(font, text, device);
    // Scales by the overshoot and takes 2% more off: a 10 point line measured 110 wide for a box
    // of 100 becomes 10 x 100 / 110 x 0.98 = 8.9 points. The floor of 0.1 keeps the size above
    // zero, as Qt requires.
    if (widest > width && widest > 0)
        font.setPointSizeF(std::max(0.1, font.pointSizeF() * width / widest * 0.98));
}
} // namespace

QSizeF PreparedReport::pageSizeMM() const
{
    // fullRect() has the orientation applied, so a landscape page comes out wider than the stored
    // paper size.
    return layout.fullRect(QPageLayout::Millimeter).size();
}

void PreparedReport::paintPage(QPainter& painter, int page, double pixelsPerMM) const
{
    if (page < 0 || page >= pages.size())
        return;
    painter.save();
    painter.scale(pixelsPerMM, pixelsPerMM);
    for (const ReportOp& op : pages.at(page).ops) {
        if (op.frame != FrameNone) {
            QPen pen(Qt::black);
            pen.setWidthF(op.frameWidth);
            // A pen of width 0 made cosmetic is one device pixel wide at any zoom; a positive
            // width is in millimetres and grows with the painter's scale.
            pen.setCosmetic(op.frameWidth <= 0);
            painter.setPen(pen);
            const QRectF& r = op.rect;
            if (op.frame & FrameLeft)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (op.frame & FrameTop)
                painter.drawLine(r.topLeft(), r.topRight());
            if (op.frame & FrameRight)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (op.frame & FrameBottom)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
        if (op.text.isEmpty())
            continue;
        const auto toDevice = [pixelsPerMM](const QRectF& r) {
            return QRectF(r.topLeft() * pixelsPerMM, r.size() * pixelsPerMM);
        };
        const QRectF inner = toDevice(ReportText::innerRect(op.rect));
        // A numeric op ignores wordWrap. What stays on one line is shrunk to its box below;
        // wrapped text keeps its computed size.
        const bool wrap = op.wordWrap && !op.numeric;
        QFont font = deviceFont(op.font, op.fontScale, painter.device(), pixelsPerMM);
        if (!wrap)
            fitToDevice(font, op.text, inner.width(), painter.device());
        painter.save();
        // Takes back the millimetre scaling, because deviceFont() has already put pixelsPerMM into
        // the point size: left in place, it would enlarge the text a second time. The rectangles
        // are converted by toDevice() instead.
        painter.scale(1.0 / pixelsPerMM, 1.0 / pixelsPerMM);
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.setClipRect(toDevice(op.rect));
        ReportText::draw(painter, inner, op.alignment, op.text, wrap);
        painter.restore();
    }
    painter.restore();
}

bool PreparedReport::paintAll(QPagedPaintDevice& device, int fromPage, int toPage) const
{
    if (pages.isEmpty())
        return false;
    // Pages count from 1 here, and a last page of 0 means up to the end, which is also what a
    // QPrinter without a chosen range reports. With 5 pages, 0 and 0 become 1 to 5, and 2 and 9
    // become 2 to 5.
    const int first = std::max(1, fromPage);
    const int last = toPage <= 0 ? pageCount() : std::min(toPage, pageCount());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // One factor serves both axes. At 600 dpi it is 23.62, which makes the 210 mm of an A4 page
    // about 4961 pixels wide.
    const double pixelsPerMM = device.logicalDpiX() / 25.4;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet, so a new one is asked for only from the
        // second page on; otherwise the output would start with a blank sheet.
        if (page > first)
            device.newPage();
        paintPage(painter, page - 1, pixelsPerMM);
    }
    painter.end();
    return true;
}

bool PreparedReport::print(QPrinter& printer) const
{
    // With the full page in use the painter's origin is the paper's corner, from which the ops are
    // measured. The report's own layout then replaces the paper the printer was set to.
    printer.setFullPage(true);
    printer.setPageLayout(layout);
    return paintAll(printer, printer.fromPage(), printer.toPage());
}

bool PreparedReport::exportPdf(const QString& path) const
{
    if (pages.isEmpty())
        return false;
    QPdfWriter writer(path);
    // Must be set before paintAll(), which reads the resolution to scale the page.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("澜川汽修汽配管理系统"));
    writer.setPageLayout(layout);
    return paintAll(writer);
}

QString PreparedReport::pageText(int page) const
{
    QStringList lines;
    if (page >= 0 && page < pages.size())
        for (const ReportOp& op : pages.at(page).ops)
            if (!op.text.isEmpty())
                lines << op.text;
    return lines.join(QLatin1Char('\n'));
}

bool PreparedReport::find(const QString& text, int& page, int& op) const
{
    if (text.isEmpty())
        return false;
    // The search starts one op after the position passed in, so handing back the same variables
    // steps from hit to hit; a negative page starts at the very beginning. Without a hit both
    // variables keep their values.
    int p = std::max(0, page);
    int o = page < 0 ? 0 : op + 1;
    for (; p < pages.size(); ++p, o = 0) {
        const QVector<ReportOp>& ops = pages.at(p).ops;
        for (; o < ops.size(); ++o) {
            if (ops.at(o).text.contains(text, Qt::CaseInsensitive)) {
                page = p;
                op = o;
                return true;
            }
        }
    }
    return false;
}

QByteArray PreparedReport::save() const
{
    QJsonArray pageArray;
    for (const ReportPage& page : pages) {
        QJsonArray ops;
        for (const ReportOp& op : page.ops) {
            QJsonObject o{{"x", op.rect.x()}, {"y", op.rect.y()}, {"w", op.rect.width()}, {"h", op.rect.height()},
                          {"text", op.text}, {"family", op.font.family}, {"size", op.font.size},
                          {"bold", op.font.bold}, {"italic", op.font.italic}, {"underline", op.font.underline},
                          {"align", op.alignment}, {"frame", op.frame}, {"frameWidth", op.frameWidth},
                          {"wrap", op.wordWrap}, {"band", int(op.band)}, {"bandIndex", op.bandIndex},
                          {"serial", op.bandSerial}};
            // Written only when it differs from 1, the value load() assumes for a missing key.
            if (op.fontScale != 1)
                o.insert("fontScale", op.fontScale);
            // The presence of "number" is itself the mark of a numeric op: load() sets `numeric`
            // from it.
            if (op.numeric) {
                o.insert("number", op.number);
                o.insert("picture", op.picture);
            }
            ops.append(o);
        }
        pageArray.append(ops);
    }
    // The paper's size before rotation, with the orientation kept apart: landscape A4 is saved as
    // 210 x 297 plus the flag. The rotated size from pageSizeMM() would be turned a second time by
    // load().
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    QJsonObject json{{"format", QString::fromLatin1(preparedFormat)},
                     {"width", size.width()},
                     {"height", size.height()},
                     {"landscape", layout.orientation() == QPageLayout::Landscape},
                     {"pages", pageArray}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

bool PreparedReport::load(const QByteArray& data, QString* error)
{
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    const QJsonObject json = doc.object();
    if (json.value("format").toString() != QLatin1String(preparedFormat)) {
        if (error)
            *error = QStringLiteral("不是报表预览文件");
        return false;
    }
    const double w = std::clamp(json.value("width").toDouble(210), 10.0, 5000.0);
    const double h = std::clamp(json.value("height").toDouble(297), 10.0, 5000.0);
    // Filled apart and assigned at the end, so a refused file leaves this report as it was.
    PreparedReport loaded;
    loaded.layout = QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                                json.value("landscape").toBool() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    for (const QJsonValue& pv : json.value("pages").toArray()) {
        ReportPage page;
        for (const QJsonValue& ov : pv.toArray()) {
            const QJsonObject o = ov.toObject();
            ReportOp op;
            op.rect = QRectF(o.value("x").toDouble(), o.value("y").toDouble(), o.value("w").toDouble(),
                             o.value("h").toDouble());
            op.text = o.value("text").toString();
            op.font.family = o.value("family").toString(op.font.family);
            op.font.size = std::clamp(o.value("size").toDouble(10), 1.0, 200.0);
            op.font.bold = o.value("bold").toBool();
            op.font.italic = o.value("italic").toBool();
            op.font.underline = o.value("underline").toBool();
            op.alignment = o.value("align").toInt(op.alignment);
            op.frame = o.value("frame").toInt() & FrameAll;
            op.frameWidth = std::clamp(o.value("frameWidth").toDouble(0.2), 0.0, 5.0);
            op.wordWrap = o.value("wrap").toBool();
            op.fontScale = std::clamp(o.value("fontScale").toDouble(1), 0.01, 1.0);
            // Kept within the enum's range: a band number of 99 becomes PageFooter and a negative
            // one becomes the band numbered 0.
            op.band = ReportBandType(std::clamp(o.value("band").toInt(), 0, int(ReportBandType::PageFooter)));
            op.bandIndex = o.value("bandIndex").toInt(-1);
            op.bandSerial = o.value("serial").toInt();
            if (o.contains("number")) {
                op.numeric = true;
                op.number = o.value("number").toDouble();
                op.picture = o.value("picture").toString();
            }
            page.ops.append(op);
        }
        loaded.pages.append(page);
    }
    *this = loaded;
    return true;
}

#include "ReportText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

namespace ReportText {
namespace {

// Texts are measured on a device of 72 dots per inch, where a point is a dot, with the font ten
// times its size, so that the rounding of small sizes does not count.
constexpr double measureScale = 10;
constexpr double mmPerPoint = 25.4 / 72;

const QPaintDevice* measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);  // 72 dots per inch
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QFont measureFont(const ReportFont& font)
{
    QFont f = ReportTemplate::qfont(font);
    f.setPointSizeF(font.size * measureScale);
    return f;
}

double toMM(double measured)
{
    return measured / measureScale * mmPerPoint;
}

QString lines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

// Lays the text out in lines of the width (in the layout's units); returns the height of the lines.
double layOut(QTextLayout& layout, int alignment, double width)
{
    QTextOption option(Qt::Alignment(alignment) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(std::max(0.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

QRectF innerRect(const QRectF& cell)
{
    return cell.adjusted(0.6, 0.2, -0.6, -0.2);
}

double width(const ReportFont& font, const QString& text)
{
    const QFontMetricsF metrics(measureFont(font), measureDevice());
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return toMM(widest);
}

double wrappedHeight(const ReportFont& font, const QString& text, double width)
{
    QTextLayout layout(lines(text), measureFont(font), const_cast<QPaintDevice*>(measureDevice()));
    return toMM(layOut(layout, Qt::AlignLeft, width / mmPerPoint * measureScale));
}

double fitScale(const ReportFont& font, const QString& text, double width)
{
    const double needed = ReportText::width(font, text);
    if (needed <= width || needed <= 0)
        return 1;
    // A little less than the exact fraction: devices round glyph widths differently.
    return std::max(0.0, width / needed * 0.98);
}

void draw(QPainter& painter, const QRectF& rect, int alignment, const QString& text, bool wrap)
{
    if (!wrap) {
        painter.drawText(rect, alignment, text);
        return;
    }
    QTextLayout layout(lines(text), painter.font(), painter.device());
    const double height = layOut(layout, alignment, rect.width());
    double top = rect.top();
    if (alignment & Qt::AlignVCenter)
        top += (rect.height() - height) / 2;
    else if (alignment & Qt::AlignBottom)
        top += rect.height() - height;
    layout.draw(&painter, QPointF(rect.left(), top));
}

} // namespace ReportText

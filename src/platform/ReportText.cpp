#include "ReportText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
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

// A font maps a few characters to a glyph without an outline (WenQuanYi Micro Hei draws nothing
// for "℃", "℉", "Å", "Ⅴ" or the pinyin vowels "ǎǐǒǔ"), and Qt takes another font only for a
// character the font lacks: such a character would print as a blank. It is drawn in an installed
// font that has it, the system's sans-serif first. What is found is kept per face and character.
class Substitutes {
public:
    // The runs of the text to draw in another family than the font's (positions in UTF-16 units,
    // as the layout counts them); none for most texts.
    QList<QTextLayout::FormatRange> runs(const QFont& font, const QString& text)
    {
        QList<QTextLayout::FormatRange> ranges;
        Face* face = nullptr;  // looked up at the first character past ASCII
        const QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; i < text.size();) {
            const QChar ch = text.at(i);
            if (ch.unicode() < 0x80) {  // letters, digits and signs of ASCII: every font draws them
                ++i;
                continue;
            }
            char32_t c = ch.unicode();
            int length = 1;
            if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(ch, text.at(i + 1));
                length = 2;
            }
            if (!face)
                face = &faceOf(font);
            const QString family = familyFor(*face, font, c);
            if (!family.isEmpty()) {
                if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == i
                    && ranges.last().format.fontFamilies().toStringList() == QStringList{family}) {
                    ranges.last().length += length;
                } else {
                    QTextLayout::FormatRange range;
                    range.start = int(i);
                    range.length = length;
                    range.format.setFontFamilies(QStringList{family});
                    ranges << range;
                }
            }
            i += length;
        }
        return ranges;
    }

private:
    struct Face {
        QRawFont raw;
        QHash<char32_t, QString> substitutes;
    };

    // The family to draw `c` in instead of the font's own; empty when the font draws it (or lacks
    // it, so that Qt finds another), or when no installed font has it.
    QString familyFor(Face& face, const QFont& font, char32_t c)
    {
        const auto known = face.substitutes.constFind(c);
        if (known != face.substitutes.cend())
            return *known;
        QString family;
        if (drawsNothing(face.raw, c)) {
            for (const QString& candidate : candidates()) {
                if (candidate == face.raw.familyName())
                    continue;
                QFont f(font);
                f.setFamilies({candidate});
                f.setPixelSize(64);
                const QRawFont raw = QRawFont::fromFont(f);
                if (raw.familyName() == candidate && hasOutline(raw, c)) {
                    family = candidate;
                    break;
                }
            }
        }
        face.substitutes.insert(c, family);
        return family;
    }

    Face& faceOf(const QFont& font)
    {
        const QString key = font.families().join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(font.weight())
                            + QLatin1Char('|') + QString::number(int(font.style()));
        auto it = m_faces.find(key);
        if (it == m_faces.end()) {
            QFont f(font);
            f.setPixelSize(64);
            it = m_faces.insert(key, Face{QRawFont::fromFont(f), {}});
        }
        return *it;
    }

    static QString text(char32_t c) { return QString::fromUcs4(&c, 1); }

    static bool hasOutline(const QRawFont& raw, char32_t c)
    {
        if (!raw.isValid() || !raw.supportsCharacter(c))
            return false;
        const QList<quint32> glyphs = raw.glyphIndexesForString(text(c));
        return !glyphs.isEmpty() && glyphs.first() != 0 && !raw.pathForGlyph(glyphs.first()).isEmpty();
    }

    // The font has the character, and what it has of it is blank though the character is not.
    static bool drawsNothing(const QRawFont& raw, char32_t c)
    {
        if (QChar::isSpace(c))
            return false;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Mark_NonSpacing:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
        return raw.isValid() && raw.supportsCharacter(c) && !hasOutline(raw, c);
    }

    // The system's sans-serif, then every other installed family, those of fixed pitch last.
    const QStringList& candidates()
    {
        if (m_candidates.isEmpty()) {
            const QString sans = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
            QStringList proportional;
            QStringList fixed;
            for (const QString& family : QFontDatabase::families()) {
                if (family == sans)
                    continue;
                (QFontDatabase::isFixedPitch(family) ? fixed : proportional) << family;
            }
            m_candidates = QStringList{sans} + proportional + fixed;
        }
        return m_candidates;
    }

    QMutex m_mutex;
    QHash<QString, Face> m_faces;
    QStringList m_candidates;
};

Substitutes& substitutes()
{
    static Substitutes instance;
    return instance;
}

// The runs of the text to draw in another family than the font's; none for most texts.
QList<QTextLayout::FormatRange> substitutions(const QFont& font, const QString& text)
{
    return substitutes().runs(font, text);
}

// Lays the text out in lines of the width (in the layout's units); returns the height of the lines.
// Without `wrap` a line breaks only where the text does.
double layOut(QTextLayout& layout, int alignment, double width, bool wrap = true)
{
    QTextOption option(Qt::Alignment(alignment) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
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
    return toMM(deviceWidth(measureFont(font), text, measureDevice()));
}

double deviceWidth(const QFont& font, const QString& text, const QPaintDevice* device)
{
    const QList<QTextLayout::FormatRange> others = substitutions(font, text);
    double widest = 0;
    if (others.isEmpty()) {
        const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    }
    QTextLayout layout(lines(text), font, const_cast<QPaintDevice*>(device));
    layout.setFormats(others);
    layOut(layout, Qt::AlignLeft, 0, false);
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return widest;
}

double wrappedHeight(const ReportFont& font, const QString& text, double width)
{
    const QFont f = measureFont(font);
    QTextLayout layout(lines(text), f, const_cast<QPaintDevice*>(measureDevice()));
    layout.setFormats(substitutions(f, text));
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
    const QList<QTextLayout::FormatRange> others = substitutions(painter.font(), text);
    if (!wrap && others.isEmpty()) {
        painter.drawText(rect, alignment, text);
        return;
    }
    QTextLayout layout(lines(text), painter.font(), painter.device());
    layout.setFormats(others);
    const double height = layOut(layout, alignment, rect.width(), wrap);
    double top = rect.top();
    if (alignment & Qt::AlignVCenter)
        top += (rect.height() - height) / 2;
    else if (alignment & Qt::AlignBottom)
        top += rect.height() - height;
    layout.draw(&painter, QPointF(rect.left(), top));
}

} // namespace ReportText

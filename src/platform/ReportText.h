#pragma once
#include "ReportTemplate.h"

#include <QRectF>
#include <QString>

class QFont;
class QPaintDevice;
class QPainter;

// Measures and draws the texts of a report alike for the layout and for every device. Sizes are
// millimetres of the paper. A wrapped text breaks at word boundaries, and inside a word only when
// the word alone is wider than its box, so no part of a text is ever cut off. A character that the
// font has but draws blank ("℃" in WenQuanYi Micro Hei) is measured and drawn in an installed font
// that draws it, so every character of a text is printed.
namespace ReportText {

// The box a text is drawn in: its cell less the padding kept from the frame.
QRectF innerRect(const QRectF& cell);

// Width of the widest line of the text.
double width(const ReportFont& font, const QString& text);
// The same for a font on a device, in the device's units.
double deviceWidth(const QFont& font, const QString& text, const QPaintDevice* device);

// Height of the text wrapped to the width.
double wrappedHeight(const ReportFont& font, const QString& text, double width);

// The fraction of its size the font takes so that every line of the text fits the width: 1 when it
// fits as it is.
double fitScale(const ReportFont& font, const QString& text, double width);

// Draws the text in the rectangle (the painter's units) with the painter's font, wrapped to the
// rectangle's width when `wrap` is set, aligned by `alignment`.
void draw(QPainter& painter, const QRectF& rect, int alignment, const QString& text, bool wrap);

} // namespace ReportText

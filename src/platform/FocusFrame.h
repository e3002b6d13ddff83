#pragma once
#include <QColor>

class QPainter;
class QRect;

// The frame that marks where the keyboard stands: the current cell of a grid and a focused combo
// box. Drawn over the widget's own painting, so it shows whatever the style and the selection
// colours are.
namespace FocusFrame {
QColor colour();
// Draws the frame along the inside of the rectangle.
void paint(QPainter* painter, const QRect& rect);
} // namespace FocusFrame

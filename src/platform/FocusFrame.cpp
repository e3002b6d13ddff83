#include "FocusFrame.h"

#include <QPainter>

namespace FocusFrame {

QColor colour()
{
    return QColor(0x00, 0x00, 0xA0);  // dark blue, apart from every selection and row colour
}

void paint(QPainter* painter, const QRect& rect)
{
    painter->save();
    QPen pen(colour());
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A 2-pixel pen drawn on a rectangle one pixel inside covers the two outer pixel rows.
    painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

} // namespace FocusFrame

/*
 * Draws the program's pictures with QPainter at run time, so no image files are loaded. The banner
 * and the window background share paintCar, which works in fractions of the rectangle it is given;
 * the icons are simple shapes with one character at most. No state is kept between calls:
 * functions that return a picture paint into a new pixmap, while paintBackground paints through
 * the caller's painter.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Pictures {
namespace {
// A side view of a car, scaled into the rectangle.
void paintCar(QPainter& p, const QRectF& r, const QColor& body)
{
    // The points are fractions of the rectangle, so the car stretches with it and the caller picks
    // the proportions. With h = 54 the roof, at 0.12, lies 6.48 below the top.
    const double w = r.width(), h = r.height();
    QPainterPath path;
    path.moveTo(r.left() + 0.02 * w, r.top() + 0.70 * h);
    path.lineTo(r.left() + 0.04 * w, r.top() + 0.48 * h);
    path.lineTo(r.left() + 0.24 * w, r.top() + 0.42 * h);
    path.lineTo(r.left() + 0.38 * w, r.top() + 0.12 * h);
    path.lineTo(r.left() + 0.70 * w, r.top() + 0.12 * h);
    path.lineTo(r.left() + 0.84 * w, r.top() + 0.42 * h);
    path.lineTo(r.left() + 0.97 * w, r.top() + 0.50 * h);
    path.lineTo(r.left() + 0.98 * w, r.top() + 0.70 * h);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(path);
    // Windows.
    p.setBrush(QColor(255, 255, 255, 90));
    QPainterPath glass;
    glass.moveTo(r.left() + 0.30 * w, r.top() + 0.42 * h);
    glass.lineTo(r.left() + 0.41 * w, r.top() + 0.19 * h);
    glass.lineTo(r.left() + 0.67 * w, r.top() + 0.19 * h);
    glass.lineTo(r.left() + 0.77 * w, r.top() + 0.42 * h);
    glass.closeSubpath();
    p.drawPath(glass);
    // Wheels.
    p.setBrush(QColor(40, 40, 48));
    // The diameter comes from the height alone, so the wheels stay round in a wide rectangle. For
    // h = 54 it is 18.25, centred 37.8 down, and the wheel ends at about 46.9, still inside.
    const double d = 0.26 * h * 1.3;
    for (double x : {0.22, 0.78})
        p.drawEllipse(QPointF(r.left() + x * w, r.top() + 0.70 * h), d / 2, d / 2);
    p.setBrush(QColor(190, 190, 200));
    for (double x : {0.22, 0.78})
        p.drawEllipse(QPointF(r.left() + x * w, r.top() + 0.70 * h), d / 5, d / 5);
}
} // namespace

QPixmap banner(const QSize& size, const QString& title)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1E, 0x4E, 0x8C));
    g.setColorAt(1, QColor(0x4A, 0x90, 0xD9));
    p.fillRect(pixmap.rect(), g);
    const int carHeight = size.height() * 5 / 10;
    paintCar(p, QRectF(size.width() * 0.06, (size.height() - carHeight) / 2.0, carHeight * 2.2, carHeight),
             QColor(255, 255, 255, 200));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(std::max(12, size.height() / 6));
    p.setFont(font);
    p.setPen(Qt::white);
    // The title starts past the car and ends 10 pixels before the right edge. For 360 x 110 the
    // car is 55 high and 121 wide from x = 21.6, so the text starts at 153 and is 197 wide.
    const QRect textRect(int(size.width() * 0.06 + carHeight * 2.4), 0,
                         size.width() - int(size.width() * 0.06 + carHeight * 2.4) - 10, size.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, title);
    return pixmap;
}

void paintBackground(QPainter& p, const QRect& rect)
{
    // The painter belongs to the caller: the render hint set here and the pen and brush set by
    // paintCar must be undone by restore.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect.topLeft(), rect.bottomRight());
    g.setColorAt(0, QColor(0xE8, 0xF1, 0xFB));
    g.setColorAt(1, QColor(0xB9, 0xD3, 0xF0));
    p.fillRect(rect, g);
    // A band across the top with a car.
    const QRect band(rect.left(), rect.top(), rect.width(), 90);
    QLinearGradient bg(band.topLeft(), band.topRight());
    bg.setColorAt(0, QColor(0x1E, 0x4E, 0x8C));
    bg.setColorAt(1, QColor(0x4A, 0x90, 0xD9));
    p.fillRect(band, bg);
    paintCar(p, QRectF(band.left() + 24, band.top() + 18, 120, 54), QColor(255, 255, 255, 210));
    p.restore();
}

QIcon shortcutIcon(const QString& caption, const QColor& colour)
{
    QPixmap pixmap(48, 48);
    // A new pixmap has undefined content; without this fill it would show in the corners outside
    // the rounded tile.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(colour.darker(120));
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

QPixmap globe(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    // The inset of 2 keeps the outline, 2 wide, inside the pixmap. At size 40 the circle runs from
    // 2 to 38 and the inner ellipse from 11 to 29.
    const QRectF r(2, 2, size - 4, size - 4);
    p.drawEllipse(r);
    p.drawEllipse(QRectF(r.center().x() - r.width() / 4, r.top(), r.width() / 2, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    return pixmap;
}

QPixmap questionMark(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    QFont font = p.font();
    font.setBold(true);
    // Integer arithmetic, so the multiplication comes first: size 40 gives 24, where 6 / 10 alone
    // would be 0.
    font.setPixelSize(size * 6 / 10);
    p.setFont(font);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}
} // namespace Pictures

#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

// The pictures of the program's windows, drawn in code.
namespace Pictures {
// A banner: a blue gradient with a stylised car and the title in white.
QPixmap banner(const QSize& size, const QString& title);
// Paints the main window's background into the rectangle.
void paintBackground(QPainter& p, const QRect& rect);
// The icon of a shortcut: a rounded tile of the colour with the first character of the caption.
QIcon shortcutIcon(const QString& caption, const QColor& colour);
// The two hot spots of the main window: a globe (web page) and a question mark (help).
QPixmap globe(int size);
QPixmap questionMark(int size);
} // namespace Pictures

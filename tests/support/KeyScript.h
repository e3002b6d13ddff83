#pragma once
#include <QString>
#include <QStringList>

class Grid;
class QWidget;

// Keys as a clerk types them, for the on-screen tests of the document windows: real key events on
// whatever widget has the focus, and scripts of them.
namespace KeyScript {

// Activates a shown window and waits until it is.
bool activate(QWidget* w);
QWidget* focused();
QString focusName();
// The grid, when the focus is on it or in its cell editor.
Grid* focusedGrid();
// The field of the focused grid's current cell.
QString gridCell();
void press(Qt::Key key);
// Each character goes to the widget that has the focus then: the first key typed into a grid
// opens its cell editor, which takes the rest. Chinese comes from the input method, as it does
// from a clerk's keyboard.
void type(const QString& text);
// Runs a key script: "⏎" Enter, "↓" Down, "⏎⏎line" Enter until the code cell of a new line,
// "@Name" the focus is on the widget of that name, "@grid" on the line grid, "@grid:field" on
// that cell of it; anything else is typed.
void run(const QStringList& script);
// The stored lines of a document as "code:quantity:price", in their order.
QString storedLines(const QString& number, const QString& kind);

} // namespace KeyScript

#pragma once
#include <QPoint>
#include <QString>

class Grid;

// A clerk's hand on a grid's cells: where a cell is, what it shows, a click into it and a paste.
namespace GridCells {

// The centre of the cell of `field` on `row`, scrolled into view.
QPoint centre(Grid* g, int row, const QString& field);
// The text the cell shows.
QString shown(Grid* g, int row, const QString& field);
// A mouse click on the cell, the grid focused.
void click(Grid* g, int row, const QString& field);
// Ctrl+V on the grid with `text` on the clipboard.
void paste(Grid* g, const QString& text);

} // namespace GridCells

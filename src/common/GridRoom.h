#pragma once
#include "Grid.h"

// A grid's name column takes the room its window has: whenever the grid is filled or resized, or
// another column changes width, the column widens to the width the other visible columns leave in
// the grid (after the texts cut in them are shown whole), and never becomes narrower than it was
// set up. So a long name shows whole where the window has room for it, and the grid still scrolls
// sideways where it has none. The grid gives the room (Grid::fitColumns).
namespace GridRoom {

inline void give(Grid* grid, const QString& field)
{
    GridColumn* column = grid ? grid->column(field) : nullptr;
    if (!column)
        return;
    column->takesRoom = true;
    grid->fitColumns();
}

} // namespace GridRoom

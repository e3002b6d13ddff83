#pragma once
#include <initializer_list>

class Query;
class QWidget;

// Closes a dataset that a list or report filled for its window and gives the memory of its rows
// back to the system: the rows of a large account set run to hundreds of megabytes, which the
// allocator would otherwise keep for the process after the window is closed. The rows are freed
// and the memory given back on the freeing thread (RowFreeing.h), so that the window closes at
// once; WaitForFreedRows() waits until that is done.
void ReleaseRows(Query* dataSet);

// Releases the datasets (as ReleaseRows) each time the window closes, that is on every hide but
// the user's minimising. For a window whose rows live in a dataset of the data module, which
// outlives the window and would otherwise hold them until the window is next shown.
void ReleaseRowsWhenClosed(QWidget* window, std::initializer_list<Query*> dataSets);

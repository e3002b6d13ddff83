#pragma once

class Query;

// Closes a dataset that a list or report filled for its window and gives the memory of its rows
// back to the system: the rows of a large account set run to hundreds of megabytes, which the
// allocator would otherwise keep for the process after the window is closed.
void ReleaseRows(Query* dataSet);

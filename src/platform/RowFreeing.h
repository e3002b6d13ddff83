#pragma once
#include <functional>

class Query;

// A dataset closed or opened again over many rows frees them on a thread of its own, one set at a
// time, while the window goes on (Query). Waits until the rows being freed are gone: before the
// allocator is asked to give its free memory back.
void WaitForFreedRows();

// Closes `dataSet` with its rows freed on that thread whatever their number, and runs `afterwards`
// there once they are freed: the window that closes it goes on at once.
void CloseFreeingAway(Query* dataSet, std::function<void()> afterwards);

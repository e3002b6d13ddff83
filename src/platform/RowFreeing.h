#pragma once

// A dataset closed or opened again over many rows frees them on a thread of its own, one set at a
// time, while the window goes on (Query). Waits until the rows being freed are gone: before the
// allocator is asked to give its free memory back.
void WaitForFreedRows();

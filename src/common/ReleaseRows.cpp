#include "ReleaseRows.h"

#include "Query.h"
#include "RowFreeing.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__GLIBC__)
namespace {
// Each thread that allocates takes a heap of its own, and the scans of a large report run on a
// few threads: the texts they read stay in those heaps while the report shows them. Such a heap
// gives the free space at its top back to the system only as a block is freed into it, and only
// when that space passes the trim threshold, which the allocator raises as large blocks come and go
// (up to 64 MB, the size of one such heap); small blocks freed wait in fast lists unjoined; and
// malloc_trim leaves the tops of these heaps alone. So a closed report kept the heaps of its
// threads in full. Set once, as the program starts: the threshold fixed, small blocks joined as
// they are freed, and blocks below 32 MB taken from the heaps, as the allocator takes them once it
// has raised its own threshold.
[[maybe_unused]] const bool kAllocatorSet = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_MXFAST, 0);
    return true;
}();
} // namespace
#endif

void ReleaseRows(Query* dataSet)
{
    if (!dataSet || !dataSet->isActive())
        return;
    // The rows are freed on the freeing thread, the window going on at once: tens of thousands of
    // rows with their texts take a noticeable part of a second to free, and giving the memory back
    // longer still when the heaps are large. The rows were many small blocks: freed, they stay with
    // the allocator until it is told to return its free pages, which the freeing thread does next.
    CloseFreeingAway(dataSet, [] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
}

namespace {

// Watches a window's hides for ReleaseRowsWhenClosed.
class RowRelease : public QObject {
public:
    RowRelease(QWidget* window, std::initializer_list<Query*> dataSets) : QObject(window)
    {
        for (Query* dataSet : dataSets)
            m_dataSets << dataSet;
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window minimised by the user keeps its rows.
        if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
            for (const QPointer<Query>& dataSet : std::as_const(m_dataSets))
                ReleaseRows(dataSet);
        return false;
    }

private:
    QList<QPointer<Query>> m_dataSets;
};

} // namespace

void ReleaseRowsWhenClosed(QWidget* window, std::initializer_list<Query*> dataSets)
{
    new RowRelease(window, dataSets);
}

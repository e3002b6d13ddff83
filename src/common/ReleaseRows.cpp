#include "ReleaseRows.h"

#include "Query.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReleaseRows(Query* dataSet)
{
    if (!dataSet || !dataSet->isActive())
        return;
    dataSet->close();
#if defined(__GLIBC__)
    // The rows were many small blocks: freed, they stay with the allocator until it is told to
    // return its free pages.
    malloc_trim(0);
#endif
}

#pragma once
#include "PickTargets.h"

// The built-in rows of the header targets, read once by PickTargets.
namespace PickTargets::detail {

struct HeaderRow {
    const char* master;
    const char* key;
    HeaderTarget target;
};
QList<HeaderRow> builtInHeaderRows();

} // namespace PickTargets::detail

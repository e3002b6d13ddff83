#pragma once

#include <span>

namespace schema {

// One row of the rights catalogue qxmx (UTF-8 texts).
struct RightsEntry {
    const char* bm;   // right code: 2, 4, 6 or 8 digits
    const char* qxmc; // name shown in the rights tree
    const char* sjbm; // parent code, "0" at level 1
};

std::span<const RightsEntry> rightsCatalogue();

} // namespace schema

#pragma once

#include <cstdint>

namespace zerrenda {

// Writes n to standard output in base 10, right-aligned in 11 columns, and
// leaves the line open so that the next field follows on the same line.
void idatzi_osoa(std::int32_t n);

}  // namespace zerrenda

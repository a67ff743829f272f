#pragma once

#include <cstdint>

#include "testu_irteera.hpp"

namespace zerrenda {

// The format of every number the program prints: base 10 in 11 columns.
// Eleven columns hold the longest 32-bit image, "-2147483648", so every
// value fills its field exactly and none is ever cut.
inline constexpr eremu_formatua hamartarra_11_zutabetan{11, 10};

// Writes n to standard output in base 10, right-aligned in 11 columns, and
// leaves the line open so that the next field follows on the same line.
void idatzi_osoa(std::int32_t n);

}  // namespace zerrenda

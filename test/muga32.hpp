#pragma once

// The bounds of the program's 32-bit integers, named once for every test.

#include <cstdint>
#include <limits>

namespace zerrenda::proba {

inline constexpr std::int32_t max32 = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t min32 = std::numeric_limits<std::int32_t>::min();

}  // namespace zerrenda::proba

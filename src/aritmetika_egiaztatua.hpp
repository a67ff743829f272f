#pragma once

// Checked 32-bit arithmetic. The numbers the program computes (the squares,
// the number squared and the loop's count) and the output position go
// through these two functions, so an overflow there is never silent: it
// raises gainezkatzea instead of wrapping or invoking undefined behaviour.
// The field code's pointer arithmetic inside its own buffer does not: its
// bounds are fixed when it is built.

#include <concepts>
#include <cstdint>

#include "akatsak.hpp"

namespace zerrenda {

// a + b as a 32-bit signed integer. The operands may be of any integer type
// (a column plus a std::size_t length, say): the builtin computes the exact
// sum and reports whether it fits the result's type.
template <std::integral A, std::integral B>
[[nodiscard]] constexpr std::int32_t gehitu(A a, B b) {
  std::int32_t batura{};
  if (__builtin_add_overflow(a, b, &batura)) {
    throw gainezkatzea{"32-bit addition overflowed"};
  }
  return batura;
}

// a * b as a 32-bit signed integer, checked the same way.
template <std::integral A, std::integral B>
[[nodiscard]] constexpr std::int32_t biderkatu(A a, B b) {
  std::int32_t biderkadura{};
  if (__builtin_mul_overflow(a, b, &biderkadura)) {
    throw gainezkatzea{"32-bit multiplication overflowed"};
  }
  return biderkadura;
}

}  // namespace zerrenda

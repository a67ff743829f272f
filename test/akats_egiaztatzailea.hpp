#pragma once

// What a test expects of a failure the code under test raises, as one
// GoogleMock matcher over a callable.

#include <gmock/gmock.h>

#include <exception>
#include <string>
#include <string_view>

namespace zerrenda::proba {

// Matches a callable that, called, raises `Akatsa` whose name is `izena` and
// whose text is `testua`; it fails when the callable raises nothing or
// another failure.
template <typename Akatsa>
auto jaurtitzen_du(std::string_view izena, const std::string& testua) {
  return ::testing::Throws<Akatsa>(
      ::testing::AllOf(::testing::Property("izena", &Akatsa::izena, ::testing::Eq(std::string{izena})),
                       ::testing::Property("what", &Akatsa::what, ::testing::StrEq(testua))));
}

// Calls `deia` now, once, and gives back a callable that raises again what
// it raised, if anything. A matcher that finds a mismatch calls what it is
// given a second time to explain it: an operation on a stream must not run
// twice, so it is matched through this.
template <typename Deia>
auto deitu_behin(Deia&& deia) {
  std::exception_ptr hutsegitea;
  try {
    deia();
  } catch (...) {
    hutsegitea = std::current_exception();
  }
  return [hutsegitea] {
    if (hutsegitea) std::rethrow_exception(hutsegitea);
  };
}

}  // namespace zerrenda::proba

#pragma once
// A test that cannot run here (a tool missing, a kernel that refuses what
// it needs) is skipped, saying why; under CI, where every tool has been
// installed, that is a fault of the run, and the test fails instead.
// Whether the run is CI's is decided by the build, once for the scripts'
// status 77 and for these tests (ezarpenak/saltatzea.cmake): ZERRENDA_CI.
#include <gtest/gtest.h>

#include <string_view>

#ifndef ZERRENDA_CI
#error "ZERRENDA_CI is the build's (zerrenda_ci_definizioa in ezarpenak/saltatzea.cmake)"
#endif

namespace zerrenda::proba {

inline constexpr bool ci_da = ZERRENDA_CI != 0;

// Skips the running test with `arrazoia`, or where `ci` fails it with the
// same reason. The caller returns from the test body after it.
template <bool ci>
void saltatu(std::string_view arrazoia) {
  if constexpr (ci) {
    ADD_FAILURE() << "under CI nothing may skip, and this would: " << arrazoia;
  } else {
    GTEST_SKIP() << arrazoia;
  }
}

}  // namespace zerrenda::proba

// Skips the running test with `arrazoia`, or under CI fails it with the
// same reason. Like GTEST_SKIP and FAIL, it returns from the test body.
#define ZERRENDA_SALTATU(arrazoia)                                  \
  do {                                                              \
    ::zerrenda::proba::saltatu<::zerrenda::proba::ci_da>(arrazoia); \
    return;                                                         \
  } while (false)

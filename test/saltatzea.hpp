#pragma once
// A test that cannot run here (a tool missing, a kernel that refuses what
// it needs) is skipped, saying why; under CI, where every tool has been
// installed, that is a fault of the run, and the test fails instead. The
// scripts decide the same way (saltatu in egiaztapenak/lagungarriak.sh).
#include <cstdlib>
#include <string_view>

namespace zerrenda::proba {

// Whether this run is CI's: CI set to true, 1 or yes, as CI services set it.
[[nodiscard]] inline bool ci_da() {
  const char* ci = std::getenv("CI");  // NOLINT(concurrency-mt-unsafe): read before any thread starts
  if (ci == nullptr) return false;
  const std::string_view balioa{ci};
  return balioa == "true" || balioa == "TRUE" || balioa == "True" || balioa == "1" || balioa == "yes";
}

}  // namespace zerrenda::proba

// Skips the running test with `arrazoia`, or under CI fails it with the
// same reason. Like GTEST_SKIP and FAIL, it returns from the test body.
#define ZERRENDA_SALTATU(arrazoia)                                           \
  do {                                                                       \
    if (::zerrenda::proba::ci_da()) {                                        \
      FAIL() << "under CI nothing may skip, and this would: " << (arrazoia); \
    }                                                                        \
    GTEST_SKIP() << (arrazoia);                                              \
  } while (false)

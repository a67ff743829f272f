// How a test that cannot run ends under CI: it fails, and says why; it is
// not skipped. (Outside CI it skips, as GoogleTest's own skip does.)

#include "saltatzea.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace zerrenda::proba {
namespace {

TEST(Saltatzea, CiPeanHutsEgitenDuArrazoiarekin) {
  EXPECT_NONFATAL_FAILURE(saltatu<true>("zerrenda_tresna is not installed"),
                          "under CI nothing may skip, and this would: zerrenda_tresna is not installed");
  EXPECT_FALSE(IsSkipped());
}

}  // namespace
}  // namespace zerrenda::proba

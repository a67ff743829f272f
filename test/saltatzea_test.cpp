// How a test that cannot run ends: skipped, or under CI failed. CI is read
// as CI services set it; any other value, or none, is not CI.

#include "saltatzea.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "kasu_izenak.hpp"

namespace zerrenda::proba {
namespace {

// CI as a case sets it, put back as it was when the case ends: the tests
// of this program may run one after another in one process.
class ci_aldagaia {
 public:
  explicit ci_aldagaia(const char* balioa) {
    if (const char* orain = std::getenv("CI")) zaharra_ = orain;  // NOLINT(concurrency-mt-unsafe)
    jarri(balioa);
  }
  ~ci_aldagaia() { jarri(zaharra_ ? zaharra_->c_str() : nullptr); }
  ci_aldagaia(const ci_aldagaia&) = delete;
  ci_aldagaia& operator=(const ci_aldagaia&) = delete;
  ci_aldagaia(ci_aldagaia&&) = delete;
  ci_aldagaia& operator=(ci_aldagaia&&) = delete;

 private:
  static void jarri(const char* balioa) {
    // NOLINTBEGIN(concurrency-mt-unsafe): one thread
    if (balioa == nullptr) {
      (void)unsetenv("CI");
    } else {
      (void)setenv("CI", balioa, 1);
    }
    // NOLINTEND(concurrency-mt-unsafe)
  }
  std::optional<std::string> zaharra_;
};

struct ci_kasua {
  const char* izena = nullptr;
  const char* balioa = nullptr;  // null: CI unset
  bool ci = false;
};

using proba::PrintTo;

class CiDa : public ::testing::TestWithParam<ci_kasua> {};

TEST_P(CiDa, CiZerbitzuekEzartzenDutenBezala) {
  const ci_aldagaia ci{GetParam().balioa};
  EXPECT_EQ(ci_da(), GetParam().ci);
}

INSTANTIATE_TEST_SUITE_P(Saltatzea, CiDa,
                         ::testing::Values(ci_kasua{"ezarri_gabe", nullptr, false},
                                           ci_kasua{"hutsa", "", false}, ci_kasua{"true", "true", true},
                                           ci_kasua{"TRUE", "TRUE", true}, ci_kasua{"bat", "1", true},
                                           ci_kasua{"yes", "yes", true}, ci_kasua{"false", "false", false},
                                           ci_kasua{"zero", "0", false}),
                         izenaz);

void tresnarik_gabe() { ZERRENDA_SALTATU(std::string{"zerrenda_tresna is not installed"}); }

// Under CI the test fails, and says why; it is not skipped.
TEST(Saltatzea, CiPeanHutsEgitenDuArrazoiarekin) {
  const ci_aldagaia ci{"true"};
  EXPECT_FATAL_FAILURE(tresnarik_gabe(),
                       "under CI nothing may skip, and this would: zerrenda_tresna is not installed");
  EXPECT_FALSE(IsSkipped());
}

}  // namespace
}  // namespace zerrenda::proba

// A fixture for programa_osorik_proba.sh: a GoogleTest program with a test
// that passes, one that skips, one that is disabled, and one that fails
// when ZERRENDA_HUTS_EGIN is set. It tests nothing of the program's own.

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(EzIbiliak, Ibilia) { SUCCEED(); }

TEST(EzIbiliak, Saltatua) { GTEST_SKIP() << "a tool this case needs is missing"; }

TEST(EzIbiliak, DISABLED_Itzalia) { SUCCEED(); }

TEST(EzIbiliak, HutsEgiteko) {
  EXPECT_EQ(std::getenv("ZERRENDA_HUTS_EGIN"), nullptr);  // NOLINT(concurrency-mt-unsafe): one thread
}

}  // namespace

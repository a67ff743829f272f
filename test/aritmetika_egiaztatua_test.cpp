#include "aritmetika_egiaztatua.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace zerrenda {
namespace {

constexpr std::int32_t max32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t min32 = std::numeric_limits<std::int32_t>::min();

static_assert(gehitu(2, 3) == 5, "usable in constant expressions");
static_assert(biderkatu(20, 20) == 400);

TEST(AritmetikaEgiaztatua, BaturakMugetanKabitzenDira) {
  EXPECT_EQ(gehitu(max32 - 1, 1), max32);
  EXPECT_EQ(gehitu(min32 + 1, -1), min32);
  EXPECT_EQ(gehitu(min32, max32), -1);
  EXPECT_EQ(gehitu(0, static_cast<std::size_t>(max32)), max32);
}

TEST(AritmetikaEgiaztatua, BaturaGainezkaGainezkatzeaDa) {
  EXPECT_THROW((void)gehitu(max32, 1), gainezkatzea);
  EXPECT_THROW((void)gehitu(min32, -1), gainezkatzea);
  // A column plus a length that does not fit 32 bits.
  EXPECT_THROW((void)gehitu(1, static_cast<std::size_t>(max32)), gainezkatzea);
  EXPECT_THROW((void)gehitu(0, std::numeric_limits<std::size_t>::max()), gainezkatzea);
}

TEST(AritmetikaEgiaztatua, BiderkadurakMugetanKabitzenDira) {
  EXPECT_EQ(biderkatu(46340, 46340), 2147395600);  // the largest square that fits
  EXPECT_EQ(biderkatu(min32, 1), min32);
  EXPECT_EQ(biderkatu(-46340, 46340), -2147395600);
}

TEST(AritmetikaEgiaztatua, BiderkadurGainezkaGainezkatzeaDa) {
  EXPECT_THROW((void)biderkatu(46341, 46341), gainezkatzea);
  EXPECT_THROW((void)biderkatu(min32, -1), gainezkatzea);
  EXPECT_THROW((void)biderkatu(max32, 2), gainezkatzea);
}

TEST(AritmetikaEgiaztatua, GainezkatzearenTxostenekoIzenaEtaTestua) {
  try {
    (void)biderkatu(max32, max32);
    FAIL() << "no overflow raised";
  } catch (const gainezkatzea& akatsa) {
    EXPECT_EQ(akatsa.izena(), "gainezkatzea");
    EXPECT_STREQ(akatsa.what(), "32-bit multiplication overflowed");
  }
}

}  // namespace
}  // namespace zerrenda

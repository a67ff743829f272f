/*
 * Checks gehitu and biderkatu at the edges of the 32-bit range: at compile time, through a table
 * of cases, and with operands of different widths. Each table row names its operation by function
 * pointer, and one parameterized test runs it in both operand orders, expecting either a value or
 * gainezkatzea. Those pointers take two std::int32_t, so the std::size_t operands are tested by
 * direct calls outside the table.
 */
#include "aritmetika_egiaztatua.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "akats_egiaztatzailea.hpp"
#include "kasu_izenak.hpp"
#include "muga32.hpp"

namespace zerrenda {
namespace {

using proba::izenaz;

using proba::max32;
using proba::min32;

// Compiles only because the throw is not reached for these operands; an overflow here would stop
// the build instead of raising gainezkatzea.
static_assert(gehitu(2, 3) == 5, "usable in constant expressions");
static_assert(biderkatu(20, 20) == 400);

// The edges of both operations on 32-bit operands, as the program forms
// them: each bound with 0, 1 and -1, and the first values past each bound.
struct aritmetika_kasua {
  const char* izena = nullptr;
  std::int32_t (*eragiketa)(std::int32_t, std::int32_t) = nullptr;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::optional<std::int32_t> espero;  // empty: the result does not fit, gainezkatzea
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// aritmetika_kasua. A failing row then shows as, say, batura_max_1 (2147483647, 1).
void PrintTo(const aritmetika_kasua& kasua, std::ostream* os) {
  *os << kasua.izena << " (" << kasua.a << ", " << kasua.b << ")";
}

// Explicit template arguments pick one instantiation, whose address then has the type of the
// eragiketa field.
constexpr auto batura = &gehitu<std::int32_t, std::int32_t>;
constexpr auto biderkadura = &biderkatu<std::int32_t, std::int32_t>;

class Mugak : public ::testing::TestWithParam<aritmetika_kasua> {};

TEST_P(Mugak, EmaitzaEdoGainezkatzea) {
  const aritmetika_kasua& kasua = GetParam();
  // Asks whether a value is present, not whether it is nonzero: biderkadura_max_0 expects 0 and
  // still takes this branch.
  if (kasua.espero) {
    EXPECT_EQ(kasua.eragiketa(kasua.a, kasua.b), *kasua.espero);
    // Both operations are commutative, so the swap puts each bound in either operand position
    // without a second row.
    EXPECT_EQ(kasua.eragiketa(kasua.b, kasua.a), *kasua.espero) << "operands swapped";
  } else {
    EXPECT_THROW((void)kasua.eragiketa(kasua.a, kasua.b), gainezkatzea);
    EXPECT_THROW((void)kasua.eragiketa(kasua.b, kasua.a), gainezkatzea) << "operands swapped";
  }
}

// The range is lopsided, so the -1 products differ: max32 * -1 is -2147483647 and fits, while
// min32 * -1 would be 2147483648, one past max32.
INSTANTIATE_TEST_SUITE_P(
    AritmetikaEgiaztatua, Mugak,
    ::testing::Values(
        // Sums.
        aritmetika_kasua{"batura_max_0", batura, max32, 0, max32},
        aritmetika_kasua{"batura_max_1", batura, max32, 1, std::nullopt},
        aritmetika_kasua{"batura_max_minus1", batura, max32, -1, max32 - 1},
        aritmetika_kasua{"batura_maxminus1_1", batura, max32 - 1, 1, max32},
        aritmetika_kasua{"batura_max_max", batura, max32, max32, std::nullopt},
        aritmetika_kasua{"batura_min_0", batura, min32, 0, min32},
        aritmetika_kasua{"batura_min_1", batura, min32, 1, min32 + 1},
        aritmetika_kasua{"batura_min_minus1", batura, min32, -1, std::nullopt},
        aritmetika_kasua{"batura_minplus1_minus1", batura, min32 + 1, -1, min32},
        aritmetika_kasua{"batura_min_min", batura, min32, min32, std::nullopt},
        aritmetika_kasua{"batura_min_max", batura, min32, max32, -1},
        // Products.
        aritmetika_kasua{"biderkadura_max_0", biderkadura, max32, 0, 0},
        aritmetika_kasua{"biderkadura_max_1", biderkadura, max32, 1, max32},
        aritmetika_kasua{"biderkadura_max_minus1", biderkadura, max32, -1, -max32},
        aritmetika_kasua{"biderkadura_max_2", biderkadura, max32, 2, std::nullopt},
        aritmetika_kasua{"biderkadura_min_0", biderkadura, min32, 0, 0},
        aritmetika_kasua{"biderkadura_min_1", biderkadura, min32, 1, min32},
        aritmetika_kasua{"biderkadura_min_minus1", biderkadura, min32, -1, std::nullopt},
        aritmetika_kasua{"biderkadura_min_2", biderkadura, min32, 2, std::nullopt},
        // Half of each bound, doubled: the bound itself, or just past it.
        aritmetika_kasua{"biderkadura_maxerdia_2", biderkadura, max32 / 2, 2, max32 - 1},
        aritmetika_kasua{"biderkadura_maxerdiaplus1_2", biderkadura, (max32 / 2) + 1, 2, std::nullopt},
        aritmetika_kasua{"biderkadura_minerdia_2", biderkadura, min32 / 2, 2, min32},
        aritmetika_kasua{"biderkadura_minerdiaminus1_2", biderkadura, (min32 / 2) - 1, 2, std::nullopt},
        // The largest square that fits, and the first that does not.
        aritmetika_kasua{"karratua_46340", biderkadura, 46340, 46340, 2147395600},
        aritmetika_kasua{"karratua_46341", biderkadura, 46341, 46341, std::nullopt},
        aritmetika_kasua{"biderkadura_minus46340_46340", biderkadura, -46340, 46340, -2147395600},
        aritmetika_kasua{"biderkadura_minus46341_46341", biderkadura, -46341, 46341, std::nullopt},
        aritmetika_kasua{"biderkadura_max_max", biderkadura, max32, max32, std::nullopt}),
    izenaz);

// A column plus a length: an operand wider than the result, which fits or
// does not.
TEST(AritmetikaEgiaztatua, LuzeraZabalagoarekinBatura) {
  EXPECT_EQ(gehitu(0, static_cast<std::size_t>(max32)), max32);
  EXPECT_THROW((void)gehitu(1, static_cast<std::size_t>(max32)), gainezkatzea);
  // Adding 0 does not help: the exact sum is 2147483648. Were the operand narrowed to 32 bits
  // first, it would become -2147483648 and seem to fit.
  EXPECT_THROW((void)gehitu(0, static_cast<std::size_t>(max32) + 1), gainezkatzea);
  // Narrowed first, this operand would be -1, and no overflow would be seen.
  EXPECT_THROW((void)gehitu(0, std::numeric_limits<std::size_t>::max()), gainezkatzea);
}

// EXPECT_THROW checks the type alone; this also pins the name and text that the report is built
// from.
TEST(AritmetikaEgiaztatua, GainezkatzearenTxostenekoIzenaEtaTestua) {
  EXPECT_THAT([] { (void)biderkatu(max32, max32); },
              proba::jaurtitzen_du<gainezkatzea>("gainezkatzea", "32-bit multiplication overflowed"));
}

}  // namespace
}  // namespace zerrenda

// Each failure's name and text exactly as the report shows them.

#include "akatsak.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "akats_egiaztatzailea.hpp"
#include "aritmetika_egiaztatua.hpp"
#include "exekuzioa.hpp"
#include "kasu_izenak.hpp"
#include "muga32.hpp"

namespace zerrenda {
namespace {

using proba::izenaz;
using proba::jaurtitzen_du;
using proba::PrintTo;

using proba::max32;

TEST(Akatsak, GainezkatzeBakoitzarenTestua) {
  EXPECT_THAT([] { (void)gehitu(max32, 1); },
              jaurtitzen_du<gainezkatzea>("gainezkatzea", "32-bit addition overflowed"));
  EXPECT_THAT([] { (void)biderkatu(max32, 2); },
              jaurtitzen_du<gainezkatzea>("gainezkatzea", "32-bit multiplication overflowed"));
}

struct irteera_kasua {
  const char* izena = nullptr;
  irteera_akatsa akatsa;
  const char* espero = nullptr;
};

class IrteeraAkatsa : public ::testing::TestWithParam<irteera_kasua> {};

TEST_P(IrteeraAkatsa, IzenaEtaTestua) {
  EXPECT_EQ(GetParam().akatsa.izena(), "irteera_akatsa");
  EXPECT_STREQ(GetParam().akatsa.what(), GetParam().espero);
}

INSTANTIATE_TEST_SUITE_P(
    Akatsak, IrteeraAkatsa,
    ::testing::Values(irteera_kasua{"enospc", irteera_akatsa::errno_batetik(ENOSPC),
                                    "No space left on device"},
                      irteera_kasua{"efbig", irteera_akatsa::errno_batetik(EFBIG), "File too large"},
                      irteera_kasua{"ebadf", irteera_akatsa::errno_batetik(EBADF), "Bad file descriptor"},
                      // No errno: no text, never "Success".
                      irteera_kasua{"errnorik_ez", irteera_akatsa::errno_batetik(0), ""},
                      irteera_kasua{"kokapena", irteera_akatsa::kokapenetik("testu_irteera.cpp:31"),
                                    "testu_irteera.cpp:31"}),
    izenaz);

// A failure's what() is the very literal it was given, the same pointer, not
// a copy: so a text longer than the report's buffer is whole there too.
constexpr const char* testu_luzea =
    "a location, or an operation, longer than the report's own buffer: the failure keeps no copy of it, "
    "only where the literal is, so however long it is, what() gives it back whole, from its first word "
    "to its last, and only the report, which has a fixed buffer of its own, cuts it, to the end here";

TEST(Akatsak, TestuLuzeaOsorik) {
  static_assert(std::char_traits<char>::length(testu_luzea) > txostena::edukiera);
  EXPECT_EQ(gainezkatzea{testu_luzea}.what(), testu_luzea);
  EXPECT_EQ(irteera_akatsa::kokapenetik(testu_luzea).what(), testu_luzea);
}

}  // namespace
}  // namespace zerrenda

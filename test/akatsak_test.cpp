// Each failure's name and text exactly as the report shows them, and the cut
// of a text longer than a failure can hold.

#include "akatsak.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "aritmetika_egiaztatua.hpp"

namespace zerrenda {
namespace {

constexpr std::int32_t max32 = std::numeric_limits<std::int32_t>::max();

template <typename Eragiketa>
std::string gainezkatzearen_testua(Eragiketa eragiketa) {
  try {
    eragiketa();
  } catch (const gainezkatzea& akatsa) {
    EXPECT_EQ(akatsa.izena(), "gainezkatzea");
    return akatsa.what();
  }
  ADD_FAILURE() << "no overflow raised";
  return {};
}

TEST(Akatsak, GainezkatzeBakoitzarenTestua) {
  EXPECT_EQ(gainezkatzearen_testua([] { (void)gehitu(max32, 1); }), "32-bit addition overflowed");
  EXPECT_EQ(gainezkatzearen_testua([] { (void)biderkatu(max32, 2); }), "32-bit multiplication overflowed");
}

TEST(Akatsak, IrteeraAkatsarenTestuak) {
  const struct {
    irteera_akatsa akatsa;
    const char* espero;
  } kasuak[] = {
      {irteera_akatsa::errno_batetik(ENOSPC), "No space left on device"},
      {irteera_akatsa::errno_batetik(EFBIG), "File too large"},
      {irteera_akatsa::errno_batetik(EBADF), "Bad file descriptor"},
      {irteera_akatsa::errno_batetik(0), ""},  // no errno: no text, never "Success"
      {irteera_akatsa::kokapenetik("testu_irteera.cpp:31"), "testu_irteera.cpp:31"},
  };
  for (const auto& kasua : kasuak) {
    EXPECT_EQ(kasua.akatsa.izena(), "irteera_akatsa");
    EXPECT_STREQ(kasua.akatsa.what(), kasua.espero);
  }
}

// The text lives in the object, 127 bytes and a terminator: a longer one is
// cut to its first 127 bytes.
TEST(Akatsak, TestuLuzeegiaMoztenDa) {
  std::string luzea(300, 'a');
  luzea[126] = 'y';
  luzea[127] = 'z';
  for (const std::string& testua : {luzea.substr(0, 127), luzea.substr(0, 128), luzea}) {
    const gainezkatzea akatsa{testua};
    EXPECT_EQ(std::string{akatsa.what()}, luzea.substr(0, 127)) << testua.size() << " bytes";
  }
  const irteera_akatsa kokapena = irteera_akatsa::kokapenetik(luzea);
  EXPECT_EQ(std::strlen(kokapena.what()), 127U);
}

}  // namespace
}  // namespace zerrenda

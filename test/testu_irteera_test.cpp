#include "testu_irteera.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "akats_egiaztatzailea.hpp"
#include "akatsak.hpp"
#include "espero.hpp"
#include "gailu_gidatua.hpp"
#include "idatzi_osoa.hpp"
#include "kasu_izenak.hpp"
#include "muga32.hpp"
#include "prozesua.hpp"

namespace zerrenda {
namespace {

using proba::deitu_behin;
using proba::izenaz;
using proba::korronte_jabea;
using proba::PrintTo;

// Matches an operation the layer refuses: irteera_akatsa, with `testua`.
auto ukatzen_da(const std::string& testua) {
  return proba::jaurtitzen_du<irteera_akatsa>("irteera_akatsa", testua);
}

// A layer bound to a real, unbuffered stream, as stdout is in the program.
class TestuIrteera : public ::testing::Test {
 protected:
  void SetUp() override { ireki(std::tmpfile()); }

  void ireki(std::FILE* korrontea) {
    ASSERT_NE(korrontea, nullptr) << std::strerror(errno);
    korrontea_.reset(korrontea);
    ASSERT_EQ(std::setvbuf(korrontea, nullptr, _IONBF, 0), 0);
    irteera_ = testu_irteera{korrontea};
  }

  // Everything written to the stream so far.
  std::string idatzitakoa() {
    std::string edukia = proba::korrontea_irakurri(korrontea_.get());
    // A stream open for update needs a seek between a read and the next write.
    EXPECT_EQ(std::fseek(korrontea_.get(), 0, SEEK_END), 0);
    return edukia;
  }

  korronte_jabea korrontea_;
  testu_irteera irteera_{nullptr};
};

struct eremu_kasua {
  std::int32_t balioa = 0;
  const char* espero = nullptr;
};

// Named by the value, so that a failure and the test's name say which.
void PrintTo(const eremu_kasua& kasua, std::ostream* os) { *os << kasua.balioa; }

class EremuHamartarra : public TestuIrteera, public ::testing::WithParamInterface<eremu_kasua> {};

TEST_P(EremuHamartarra, BalioaEskuinera11Zutabetan) {
  irteera_.jarri_eremua<hamartarra_11_zutabetan>(GetParam().balioa);
  EXPECT_EQ(idatzitakoa(), GetParam().espero);
  EXPECT_EQ(irteera_.kokapena().zutabea, 12);
}

INSTANTIATE_TEST_SUITE_P(Mugak, EremuHamartarra,
                         ::testing::Values(eremu_kasua{0, "          0"}, eremu_kasua{1, "          1"},
                                           eremu_kasua{400, "        400"}, eremu_kasua{-5, "         -5"},
                                           eremu_kasua{2147483647, " 2147483647"},
                                           eremu_kasua{std::numeric_limits<std::int32_t>::min(),
                                                       "-2147483648"}),
                         [](const auto& kasua) {
                           const std::int32_t n = kasua.param.balioa;
                           return (n < 0 ? "minus" : "") +
                                  std::to_string(n < 0 ? -static_cast<std::int64_t>(n) : n);
                         });

TEST_F(TestuIrteera, BesteZabaleraEtaOinarriak) {
  irteera_.jarri_eremua<eremu_formatua{4, 16}>(255);
  irteera_.jarri_eremua<eremu_formatua{0, 36}>(-36);
  irteera_.jarri_eremua<eremu_formatua{3, 2}>(5);
  EXPECT_EQ(idatzitakoa(), "  ff-10101");
  EXPECT_EQ(irteera_.kokapena().zutabea, 11);
}

// No width is too wide: the field takes as many columns as it asks.
TEST_F(TestuIrteera, ZabaleraHandiaOsorik) {
  irteera_.jarri_eremua<eremu_formatua{100, 10}>(-7);
  EXPECT_EQ(idatzitakoa(), std::string(98, ' ') + "-7");
  EXPECT_EQ(irteera_.kokapena().zutabea, 101);
}

TEST_F(TestuIrteera, IrudiLuzeagoaEzDaMozten) {
  irteera_.jarri_eremua<eremu_formatua{1, 2}>(std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(idatzitakoa(), "-1" + std::string(31, '0'));
  EXPECT_EQ(irteera_.kokapena().zutabea, 34);
}

TEST_F(TestuIrteera, HogeiEremuLerroBakarrean) {
  for (std::int32_t n = 1; n <= 20; ++n) irteera_.jarri_eremua<hamartarra_11_zutabetan>(n * n);
  // The fixture's second line, without its line end.
  const std::string osoa = proba::espero_irteera();
  const std::size_t hasiera = osoa.find('\n') + 1;
  EXPECT_EQ(idatzitakoa(), osoa.substr(hasiera, osoa.size() - hasiera - 1));
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{221, 1, 1}));
}

TEST_F(TestuIrteera, KokapenaEragiketaBakoitzarenOndoren) {
  irteera_.jarri_katea("abc");
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{4, 1, 1}));
  irteera_.lerro_berria();
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{1, 2, 1}));
  irteera_.jarri_eremua<hamartarra_11_zutabetan>(7);
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{12, 2, 1}));
  irteera_.osatu_lerro_irekia();
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{1, 3, 1}));
  irteera_.osatu_lerro_irekia();  // at column 1: nothing
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{1, 3, 1}));
  EXPECT_EQ(idatzitakoa(), "abc\n          7\n");
}

TEST_F(TestuIrteera, ZortziBitekoBytakAldatuGabe) {
  const std::string bytak = "\xc3\xa9\x80\xff\x01 \x7f";
  irteera_.jarri_katea(bytak);
  EXPECT_EQ(idatzitakoa(), bytak);
  EXPECT_EQ(irteera_.kokapena().zutabea, 8);
}

TEST_F(TestuIrteera, LerroLuzeanEzDaLerroJauzirikSartzen) {
  const std::string luzea(100000, 'x');
  irteera_.jarri_katea(luzea);
  EXPECT_EQ(idatzitakoa(), luzea);
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{100001, 1, 1}));
}

// On /dev/full every write fails, so an operation that raises nothing there
// has provably written nothing.
class GailuBetea : public TestuIrteera {
 protected:
  void SetUp() override { ireki(std::fopen("/dev/full", "w")); }
};

// One operation on a layer, as a table case names it.
struct eragiketa_kasua {
  const char* izena = nullptr;
  void (*eragiketa)(testu_irteera&) = nullptr;
};

class EzerIdatziGabe : public GailuBetea, public ::testing::WithParamInterface<eragiketa_kasua> {};

// An empty string, and completing a line that holds nothing.
TEST_P(EzerIdatziGabe, EzDaUkatzenEtaKokapenaBerdin) {
  EXPECT_NO_THROW(GetParam().eragiketa(irteera_));
  EXPECT_EQ(irteera_.kokapena(), irteera_kokapena{});
}

INSTANTIATE_TEST_SUITE_P(
    GailuBetea, EzerIdatziGabe,
    ::testing::Values(eragiketa_kasua{"kate_hutsa", [](testu_irteera& i) { i.jarri_katea(""); }},
                      eragiketa_kasua{"lerro_hutsa_osatu", [](testu_irteera& i) { i.osatu_lerro_irekia(); }}),
    izenaz);

// A string and a field: the two writes whose failure carries errno.
constexpr eragiketa_kasua katea_eta_eremua[] = {
    {"katea", [](testu_irteera& i) { i.jarri_katea("abc"); }},
    {"eremua", [](testu_irteera& i) { i.jarri_eremua<hamartarra_11_zutabetan>(1); }},
};

class IdazketaUkatua : public GailuBetea, public ::testing::WithParamInterface<eragiketa_kasua> {};

TEST_P(IdazketaUkatua, SistemarenTestuaEtaKokapenaBerdin) {
  EXPECT_THAT(deitu_behin([this] { GetParam().eragiketa(irteera_); }), ukatzen_da(std::strerror(ENOSPC)));
  EXPECT_EQ(irteera_.kokapena(), irteera_kokapena{}) << "a refused write moved the position";
}

INSTANTIATE_TEST_SUITE_P(GailuBetea, IdazketaUkatua, ::testing::ValuesIn(katea_eta_eremua), izenaz);

TEST_F(GailuBetea, LerroAmaieraUkatuaKokapenTestua) {
  irteera_ = testu_irteera{korrontea_.get(), irteera_kokapena{5, 1, 1}};
  EXPECT_THAT(deitu_behin([this] { irteera_.osatu_lerro_irekia(); }),
              ukatzen_da(proba::lerro_amaieraren_kokapena()));
  EXPECT_EQ(irteera_.kokapena(), (irteera_kokapena{5, 1, 1}));
}

// A stream opened for reading refuses writes with EBADF.
class IrakurtzekoKorrontea : public TestuIrteera {
 protected:
  void SetUp() override { ireki(std::fopen("/dev/null", "r")); }
};

TEST_F(IrakurtzekoKorrontea, IdazketaUkatuaEbadf) {
  EXPECT_THAT(deitu_behin([this] { irteera_.jarri_katea("abc"); }), ukatzen_da(std::strerror(EBADF)));
  EXPECT_THROW(irteera_.lerro_berria(), irteera_akatsa);
  EXPECT_EQ(irteera_.kokapena(), irteera_kokapena{});
}

// A write that goes through in part: the position counts the bytes that
// did, and the failure is raised all the same.
struct labur_kasua {
  const char* izena = nullptr;
  void (*eragiketa)(testu_irteera&) = nullptr;
  const char* espero = nullptr;  // what the device took: its first 3 bytes
};

class IdazketaLaburra : public ::testing::TestWithParam<labur_kasua> {};

TEST_P(IdazketaLaburra, KokapenakPasatakoBytakZenbatzen) {
  proba::gailu_gidatua gailua{proba::gidoia{.onartu = 3, .errno_balioa = ENOSPC}};
  testu_irteera irteera{gailua.korrontea(), irteera_kokapena{5, 2, 1}};
  EXPECT_THAT(deitu_behin([&irteera] { GetParam().eragiketa(irteera); }),
              ukatzen_da("No space left on device"));
  EXPECT_EQ(gailua.jasoa(), GetParam().espero);
  EXPECT_EQ(irteera.kokapena(), (irteera_kokapena{8, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    IdazketaLaburra, IdazketaLaburra,
    ::testing::Values(
        labur_kasua{"katea", [](testu_irteera& i) { i.jarri_katea("abcdefgh"); }, "abc"},
        labur_kasua{"eremua", [](testu_irteera& i) { i.jarri_eremua<hamartarra_11_zutabetan>(400); }, "   "}),
    izenaz);

// A stream's close: the layer takes no write after it, and a close that
// fails raises the failure with the system's text.
struct korronte_itxiera_kasua {
  const char* izena = nullptr;
  std::optional<int> errno_balioa;  // the device's close fails with it; succeeds if empty
  const char* espero = nullptr;     // the failure's text; null when the close succeeds
};

class KorronteItxiera : public ::testing::TestWithParam<korronte_itxiera_kasua> {};

TEST_P(KorronteItxiera, ItxieraEtaBereAkatsa) {
  proba::gailu_gidatua gailua{proba::gidoia{.itxiera_errnoa = GetParam().errno_balioa}};
  testu_irteera irteera{gailua.korrontea()};
  irteera.jarri_katea("abc");
  errno = EBADF;  // stale: the failure may not carry it
  if (GetParam().espero == nullptr) {
    EXPECT_NO_THROW(irteera.itxi());
  } else {
    EXPECT_THAT(deitu_behin([&irteera] { irteera.itxi(); }), ukatzen_da(GetParam().espero));
  }
  EXPECT_TRUE(gailua.itxita());
  EXPECT_EQ(gailua.jasoa(), "abc");
}

INSTANTIATE_TEST_SUITE_P(TestuIrteera, KorronteItxiera,
                         ::testing::Values(korronte_itxiera_kasua{"arrunta", std::nullopt, nullptr},
                                           korronte_itxiera_kasua{"eio", EIO, "Input/output error"},
                                           korronte_itxiera_kasua{"edquot", EDQUOT, "Disk quota exceeded"},
                                           korronte_itxiera_kasua{"errnorik_gabe", 0, ""}),
                         izenaz);

TEST_F(TestuIrteera, ZutabeGainezkatzeakEzDuEzerIdazten) {
  const irteera_kokapena muga{proba::max32 - 2, 1, 1};
  irteera_ = testu_irteera{korrontea_.get(), muga};
  EXPECT_THROW(irteera_.jarri_katea("abc"), gainezkatzea);
  EXPECT_THROW(irteera_.jarri_eremua<hamartarra_11_zutabetan>(0), gainezkatzea);
  EXPECT_EQ(irteera_.kokapena(), muga);
  irteera_.jarri_katea("ab");  // still fits: the column becomes the largest value
  EXPECT_EQ(irteera_.kokapena().zutabea, proba::max32);
  EXPECT_EQ(idatzitakoa(), "ab");
}

TEST_F(TestuIrteera, LerroGainezkatzeakEzDuEzerIdazten) {
  const irteera_kokapena muga{3, std::numeric_limits<std::int32_t>::max(), 1};
  irteera_ = testu_irteera{korrontea_.get(), muga};
  EXPECT_THROW(irteera_.lerro_berria(), gainezkatzea);
  EXPECT_EQ(irteera_.kokapena(), muga);
  EXPECT_EQ(idatzitakoa(), "");
}

}  // namespace
}  // namespace zerrenda

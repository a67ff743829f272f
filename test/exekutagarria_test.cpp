// The built executable, run as a user runs it: stdout to a file, a pipe, a
// raw terminal, a full device, a closed descriptor and a file-size limit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "espero.hpp"
#include "kasu_izenak.hpp"
#include "programa_hitzak.hpp"
#include "prozesua.hpp"
#include "saltatzea.hpp"

namespace zerrenda::proba {
namespace {

using proba::PrintTo;

const char* izena(hartzailea nora) {
  switch (nora) {
    case hartzailea::fitxategia:
      return "fitxategia";
    case hartzailea::hodia:
      return "hodia";
    case hartzailea::hodi_itxia:
      return "hodi_itxia";
    case hartzailea::gailu_betea:
      return "gailu_betea";
    case hartzailea::itxita:
      return "itxita";
    case hartzailea::terminal_gordina:
      return "terminal_gordina";
  }
  return "?";
}

void arrunta_da(const emaitza& e) {
  EXPECT_EQ(e.irteera, espero_irteera());
  EXPECT_EQ(e.errorea, "");
  EXPECT_EQ(e.egoera, 0);
}

// A file, a pipe and a raw terminal all receive the same bytes. On the raw
// terminal they arrive as the program wrote them, with no carriage return.
class Hartzailea : public ::testing::TestWithParam<hartzailea> {};

TEST_P(Hartzailea, ByteBerakEtaEgoera0) {
  if (GetParam() == hartzailea::terminal_gordina) {
    if (const std::string eragozpena = terminal_eragozpena(); !eragozpena.empty())
      ZERRENDA_SALTATU(eragozpena);
  }
  agindua a{programa()};
  a.irteera = GetParam();
  if (GetParam() != hartzailea::terminal_gordina) a.errorea = GetParam();
  arrunta_da(abiarazi(a));
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, Hartzailea,
                         ::testing::Values(hartzailea::fitxategia, hartzailea::hodia,
                                           hartzailea::terminal_gordina),
                         [](const auto& kasua) { return std::string{izena(kasua.param)}; });

// A table case named by its `izena`, holding a list of words: arguments, or
// environment variables.
struct hitz_kasua {
  const char* izena = nullptr;
  std::vector<std::string> hitzak;
};

class Argumentuak : public ::testing::TestWithParam<hitz_kasua> {};

TEST_P(Argumentuak, EzikustenDira) {
  agindua a{programa()};
  a.argumentuak.insert(a.argumentuak.end(), GetParam().hitzak.begin(), GetParam().hitzak.end());
  arrunta_da(abiarazi(a));
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, Argumentuak,
                         ::testing::Values(hitz_kasua{"help", {"--help"}}, hitz_kasua{"hutsa", {""}},
                                           hitz_kasua{"luzea", {std::string(5000, 'a')}},
                                           hitz_kasua{"hainbat", {"-", "--", "--version", "x"}}),
                         izenaz);

class Ingurunea : public ::testing::TestWithParam<hitz_kasua> {};

TEST_P(Ingurunea, EraginikEz) {
  agindua a{programa()};
  a.ingurunea = GetParam().hitzak;
  arrunta_da(abiarazi(a));
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, Ingurunea,
                         ::testing::Values(hitz_kasua{"hutsa", {}},
                                           hitz_kasua{"alemana", {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"}},
                                           hitz_kasua{"terminal_estua",
                                                      {"LC_ALL=C.UTF-8", "TERM=dumb", "COLUMNS=5"}}),
                         izenaz);

// A full device and a closed descriptor: the report names the system's
// error, and nothing reaches stdout.
class IrteeraUkatua : public ::testing::TestWithParam<hartzailea> {};

TEST_P(IrteeraUkatua, TxostenaEtaEgoera1) {
  agindua a{programa()};
  a.irteera = GetParam();
  const emaitza e = abiarazi(a);
  EXPECT_EQ(e.errorea, irteera_txostena(GetParam() == hartzailea::gailu_betea ? "No space left on device"
                                                                              : "Bad file descriptor"));
  EXPECT_EQ(e.egoera, 1);
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, IrteeraUkatua,
                         ::testing::Values(hartzailea::gailu_betea, hartzailea::itxita),
                         [](const auto& kasua) { return std::string{izena(kasua.param)}; });

// Nowhere to report: the status alone tells, and it still says failure.
class IrteeraEtaErroreaUkatuak : public ::testing::TestWithParam<std::tuple<hartzailea, hartzailea>> {};

TEST_P(IrteeraEtaErroreaUkatuak, Egoera1) {
  agindua a{programa()};
  a.irteera = std::get<0>(GetParam());
  a.errorea = std::get<1>(GetParam());
  const emaitza e = abiarazi(a);
  EXPECT_EQ(e.egoera, 1);
  EXPECT_FALSE(e.seinalea.has_value());
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, IrteeraEtaErroreaUkatuak,
                         ::testing::Combine(::testing::Values(hartzailea::gailu_betea, hartzailea::itxita),
                                            ::testing::Values(hartzailea::gailu_betea, hartzailea::itxita)),
                         [](const auto& kasua) {
                           return std::string{izena(std::get<0>(kasua.param))} + "_" +
                                  izena(std::get<1>(kasua.param));
                         });

// A file-size limit on stdout: the write that crosses it goes through in
// part, and the rest of it fails with EFBIG. The file then holds exactly the
// bytes up to the limit, and the report is about the first refused write:
// a piece cut short or refused, or a line end (then its location).
struct muga_kasua {
  const char* izena = nullptr;
  std::size_t muga = 0;
  const char* testua = nullptr;  // the report's text; the location of a line end when null
};

class FitxategiMuga : public ::testing::TestWithParam<muga_kasua> {};

TEST_P(FitxategiMuga, MugarainokoBytakEtaTxostena) {
  agindua a{programa()};
  a.fitxategi_muga = GetParam().muga;
  a.errorea = hartzailea::hodia;  // the limit is on files: the report must not meet it
  const emaitza e = abiarazi(a);
  EXPECT_EQ(e.irteera, espero_irteera().substr(0, GetParam().muga));
  EXPECT_EQ(e.egoera, 1);
  if (GetParam().testua != nullptr) {
    EXPECT_EQ(e.errorea, irteera_txostena(GetParam().testua));
  } else {
    EXPECT_EQ(e.errorea, irteera_txostena(lerro_amaieraren_kokapena()));
  }
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, FitxategiMuga,
                         ::testing::Values(muga_kasua{"izenburuaren_barruan", 20, "File too large"},
                                           muga_kasua{"izenburuaren_amaieran", 43, nullptr},
                                           muga_kasua{"lehen_lerroaren_ondoren", 44, "File too large"},
                                           muga_kasua{"eremu_baten_barruan", 50, "File too large"},
                                           muga_kasua{"eremu_baten_amaieran", 55, "File too large"},
                                           muga_kasua{"azken_eremuaren_barruan", 260, "File too large"},
                                           muga_kasua{"azken_lerro_amaiera_kanpoan", 264, nullptr}),
                         izenaz);

TEST(Exekutagarria, FitxategiMugaNahikoarekinArrunta) {
  agindua a{programa()};
  a.fitxategi_muga = espero_irteera().size();
  arrunta_da(abiarazi(a));
}

TEST(Exekutagarria, IrakurlerikGabekoHodiaSigpipeLehenetsiarekin) {
  agindua a{programa()};
  a.irteera = hartzailea::hodi_itxia;
  const emaitza e = abiarazi(a);
  EXPECT_EQ(e.seinalea, SIGPIPE);
  EXPECT_EQ(e.errorea, "");
}

TEST(Exekutagarria, IrakurlerikGabekoHodiaSigpipeEzikusita) {
  agindua a{programa()};
  a.irteera = hartzailea::hodi_itxia;
  a.sigpipe_ezikusita = true;
  const emaitza e = abiarazi(a);
  EXPECT_EQ(e.errorea, irteera_txostena("Broken pipe"));
  EXPECT_EQ(e.egoera, 1);
}

// The only location text the program carries is a base name and a line.
TEST(Exekutagarria, EraikitzeKarpetarikEzBitarrean) {
  const std::string bitarra = fitxategia_irakurri(std::string{exekutagarria});
  for (const std::string karpeta : {ZERRENDA_ITURBURUAK, ZERRENDA_ERAIKUNTZA}) {
    EXPECT_EQ(bitarra.find(karpeta), std::string::npos) << karpeta;
  }
  EXPECT_NE(bitarra.find("testu_irteera.cpp:"), std::string::npos);
}

}  // namespace
}  // namespace zerrenda::proba

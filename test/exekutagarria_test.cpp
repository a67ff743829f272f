// The built executable, run as a user runs it: stdout to a file, a pipe, a
// full device, a closed descriptor and a terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "prozesua.hpp"

namespace zerrenda::proba {
namespace {

constexpr const char* exekutagarria = ZERRENDA_EXEKUTAGARRIA;

std::string espero_irteera() { return fitxategia_irakurri(ZERRENDA_DATUAK "/irteera.txt"); }

std::string txostena(const char* testua) { return std::string{"\nraised irteera_akatsa : "} + testua + "\n"; }

void arrunta_da(const emaitza& e, const std::string& zer) {
  EXPECT_EQ(e.irteera, espero_irteera()) << zer;
  EXPECT_EQ(e.errorea, "") << zer;
  EXPECT_EQ(e.egoera, 0) << zer;
}

TEST(Exekutagarria, FitxategiraEtaHodira) {
  for (const auto nora : {hartzailea::fitxategia, hartzailea::hodia}) {
    agindua a{programa()};
    a.irteera = nora;
    a.errorea = nora;
    arrunta_da(exekutatu(a), "hartzailea " + std::to_string(static_cast<int>(nora)));
  }
}

TEST(Exekutagarria, ArgumentuakEzikusten) {
  const std::vector<std::vector<std::string>> kasuak = {
      {"--help"}, {""}, {std::string(5000, 'a')}, {"-", "--", "--version", "x"}};
  for (const auto& argumentuak : kasuak) {
    agindua a{programa()};
    a.argumentuak.insert(a.argumentuak.end(), argumentuak.begin(), argumentuak.end());
    arrunta_da(exekutatu(a), "arguments starting " + argumentuak.front().substr(0, 10));
  }
}

TEST(Exekutagarria, IngurunearenEraginikEz) {
  const std::vector<std::vector<std::string>> inguruneak = {
      {}, {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"}, {"LC_ALL=C.UTF-8", "TERM=dumb", "COLUMNS=5"}};
  for (const auto& ingurunea : inguruneak) {
    agindua a{programa()};
    a.ingurunea = ingurunea;
    arrunta_da(exekutatu(a), "environment of " + std::to_string(ingurunea.size()) + " variables");
  }
}

// A full device and a closed descriptor: the report names the system's error.
TEST(Exekutagarria, IrteeraUkatuaTxostenaEtaEgoera1) {
  const struct {
    hartzailea irteera;
    const char* testua;
  } kasuak[] = {{hartzailea::gailu_betea, "No space left on device"},
                {hartzailea::itxita, "Bad file descriptor"}};
  for (const auto& kasua : kasuak) {
    agindua a{programa()};
    a.irteera = kasua.irteera;
    const emaitza e = exekutatu(a);
    EXPECT_EQ(e.errorea, txostena(kasua.testua));
    EXPECT_EQ(e.egoera, 1) << kasua.testua;
  }
}

// Nowhere to report: the status alone tells, and it still says failure.
TEST(Exekutagarria, IrteeraEtaErroreaUkatutaEgoera1) {
  const hartzailea ukatzaileak[] = {hartzailea::gailu_betea, hartzailea::itxita};
  for (const auto irteera : ukatzaileak) {
    for (const auto errorea : ukatzaileak) {
      agindua a{programa()};
      a.irteera = irteera;
      a.errorea = errorea;
      const emaitza e = exekutatu(a);
      EXPECT_EQ(e.egoera, 1) << static_cast<int>(irteera) << "/" << static_cast<int>(errorea);
      EXPECT_FALSE(e.seinalea.has_value());
    }
  }
}

TEST(Exekutagarria, IrakurlerikGabekoHodiaSigpipeLehenetsiarekin) {
  agindua a{programa()};
  a.irteera = hartzailea::hodi_itxia;
  const emaitza e = exekutatu(a);
  EXPECT_EQ(e.seinalea, SIGPIPE);
  EXPECT_EQ(e.errorea, "");
}

TEST(Exekutagarria, IrakurlerikGabekoHodiaSigpipeEzikusita) {
  agindua a{programa()};
  a.irteera = hartzailea::hodi_itxia;
  a.sigpipe_ezikusita = true;
  const emaitza e = exekutatu(a);
  EXPECT_EQ(e.errorea, txostena("Broken pipe"));
  EXPECT_EQ(e.egoera, 1);
}

// On a raw terminal the bytes arrive as the program wrote them: it never
// writes a carriage return itself.
TEST(Exekutagarria, TerminalGordinean) {
  agindua a{programa()};
  a.irteera = hartzailea::terminal_gordina;
  arrunta_da(exekutatu(a), "raw terminal");
}

// The only location text the program carries is a base name and a line.
TEST(Exekutagarria, EraikitzeKarpetarikEzBitarrean) {
#ifdef ZERRENDA_SANITIZED
  GTEST_SKIP() << "the sanitizers keep full source paths for their reports";
#endif
  const std::string bitarra = fitxategia_irakurri(exekutagarria);
  for (const std::string karpeta : {ZERRENDA_ITURBURUAK, ZERRENDA_ERAIKUNTZA}) {
    EXPECT_EQ(bitarra.find(karpeta), std::string::npos) << karpeta;
  }
  EXPECT_NE(bitarra.find("testu_irteera.cpp:"), std::string::npos);
}

}  // namespace
}  // namespace zerrenda::proba

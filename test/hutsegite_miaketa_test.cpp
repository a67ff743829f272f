// The fault sweep: the program is run under strace, which makes chosen write
// calls fail with a chosen errno, at every one of the run's 23 writes.
//
// The writes of a normal run, in order: 1 the heading, 2 its line end,
// 3..22 the twenty fields, 23 the line end that completes the last line.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <numeric>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "espero.hpp"
#include "kasu_izenak.hpp"
#include "prozesua.hpp"

namespace zerrenda::proba {
namespace {

using proba::PrintTo;

constexpr int idazketa_kopurua = 23;

struct errno_kasua {
  const char* izena = nullptr;   // as strace takes it
  const char* testua = nullptr;  // what the system says of it
};

constexpr errno_kasua erroreak[] = {
    {"ENOSPC", "No space left on device"}, {"EIO", "Input/output error"},     {"EPIPE", "Broken pipe"},
    {"EBADF", "Bad file descriptor"},      {"EDQUOT", "Disk quota exceeded"},
};

// Runs the program with the writes chosen by `noiz` (strace's when=...)
// failing with `errorea`.
emaitza ukatuta_abiarazi(const std::string& errorea, const std::string& noiz) {
  return abiarazi(straceren_bidez(
      {"-f", "-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:error=" + errorea + ":when=" + noiz},
      programa()));
}

// The length of each write of a normal run.
constexpr std::array<std::size_t, idazketa_kopurua> zati_luzerak = [] {
  std::array<std::size_t, idazketa_kopurua> luzerak{};
  luzerak.fill(11);
  luzerak.front() = 43;
  luzerak[1] = 1;
  luzerak.back() = 1;
  return luzerak;
}();

bool lerro_amaiera_da(int k) { return k == 2 || k == idazketa_kopurua; }

class HutsegiteMiaketa : public ::testing::Test {
 protected:
  // What a normal run's first `zenbat` writes put on stdout.
  [[nodiscard]] std::string lehen_idazketak(int zenbat) const {
    const auto luzera = std::accumulate(zati_luzerak.begin(), zati_luzerak.begin() + zenbat, std::size_t{0});
    return osoa_.substr(0, luzera);
  }

  // What stdout holds when write k alone is refused: everything before it
  // and, when the refused piece leaves a line open (the heading's line end,
  // or any field but the first), the end-of-run line end.
  [[nodiscard]] std::string bakarraren_irteera(int k) const {
    const bool lerroa_irekita = k == 2 || (k >= 4 && k < idazketa_kopurua);
    return lehen_idazketak(k - 1) + (lerroa_irekita ? "\n" : "");
  }

 private:
  const std::string osoa_ = espero_irteera();
};

// The case name of write k: two digits, so that the cases sort in order.
std::string idazketa_izena(int k) { return (k < 10 ? "k0" : "k") + std::to_string(k); }

// Write k alone refused with each errno.
class IdazketaBakarra : public HutsegiteMiaketa,
                        public ::testing::WithParamInterface<std::tuple<errno_kasua, int>> {};

TEST_P(IdazketaBakarra, IrteeraEtaTxostena) {
  const auto& [errorea, k] = GetParam();
  const emaitza e = ukatuta_abiarazi(errorea.izena, std::to_string(k));
  EXPECT_EQ(e.irteera, bakarraren_irteera(k));
  EXPECT_EQ(e.egoera, 1);
  EXPECT_EQ(e.errorea, irteera_txostena(lerro_amaiera_da(k) ? lerro_amaieraren_kokapena() : errorea.testua));
}

INSTANTIATE_TEST_SUITE_P(HutsegiteMiaketa, IdazketaBakarra,
                         ::testing::Combine(::testing::ValuesIn(erroreak),
                                            ::testing::Range(1, idazketa_kopurua + 1)),
                         [](const auto& kasua) {
                           return std::string{std::get<0>(kasua.param).izena} + "_" +
                                  idazketa_izena(std::get<1>(kasua.param));
                         });

// A field refused, then the end-of-run line end refused too: the output
// stops after the last field that went through, and the report is about the
// field, the failure that ended the run.
class EremuaEtaAmaierakoLerroa : public HutsegiteMiaketa, public ::testing::WithParamInterface<int> {};

TEST_P(EremuaEtaAmaierakoLerroa, EremuarenTxostena) {
  const int k = GetParam();
  const emaitza e = ukatuta_abiarazi("ENOSPC", std::to_string(k) + ".." + std::to_string(k + 1));
  EXPECT_EQ(e.irteera, lehen_idazketak(k - 1));
  EXPECT_EQ(e.errorea, irteera_txostena("No space left on device"));
  EXPECT_EQ(e.egoera, 1);
}

INSTANTIATE_TEST_SUITE_P(HutsegiteMiaketa, EremuaEtaAmaierakoLerroa, ::testing::Range(4, idazketa_kopurua),
                         [](const auto& kasua) { return idazketa_izena(kasua.param); });

// Every write from k on refused, the report among them.
class KtikAurreraDena : public HutsegiteMiaketa, public ::testing::WithParamInterface<int> {};

TEST_P(KtikAurreraDena, TxostenikGabe) {
  const int k = GetParam();
  const emaitza e = ukatuta_abiarazi("EIO", std::to_string(k) + "+");
  EXPECT_EQ(e.irteera, lehen_idazketak(k - 1));
  EXPECT_EQ(e.errorea, "");
  // Past the 23 writes only the report is left to refuse: none is made.
  EXPECT_EQ(e.egoera, k <= idazketa_kopurua ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(HutsegiteMiaketa, KtikAurreraDena, ::testing::Range(1, idazketa_kopurua + 2),
                         [](const auto& kasua) { return idazketa_izena(kasua.param); });

}  // namespace
}  // namespace zerrenda::proba

// Without strace, or where it may not trace, nothing can be injected: the
// run says so and ends with status 77, which CTest counts as skipped, or
// under CI, where strace has been installed, as failed.
int main(int argc, char** argv) {
  using namespace zerrenda::proba;
  if (const std::string eragozpena = strace_eragozpena(); !eragozpena.empty()) {
    std::puts(("SKIP: " + eragozpena).c_str());
    return 77;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

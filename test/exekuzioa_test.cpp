// The run and its report, on real streams: the scripted device of
// gailu_gidatua.hpp shows every byte and every write call.

#include "exekuzioa.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "akatsak.hpp"
#include "aritmetika_egiaztatua.hpp"
#include "espero.hpp"
#include "gailu_gidatua.hpp"
#include "idatzi_osoa.hpp"
#include "kasu_izenak.hpp"
#include "testu_irteera.hpp"

namespace zerrenda {
namespace {

using proba::espero_txostena;
using proba::gailu_gidatua;
using proba::gidoia;
using proba::irteera_txostena;
using proba::izenaz;
using proba::PrintTo;

template <typename Salbuespena>
std::exception_ptr hutsegitea(Salbuespena salbuespena) {
  return std::make_exception_ptr(std::move(salbuespena));
}

struct txosten_kasua {
  const char* izena = nullptr;
  std::exception_ptr hutsegitea;
  std::string espero;
};

class Txostena : public ::testing::TestWithParam<txosten_kasua> {};

// Every form of the report, written to a real stream in exactly one write.
TEST_P(Txostena, FormaOsoaIdazketaBakarrean) {
  gailu_gidatua gailua{gidoia{}};
  salatu(GetParam().hutsegitea, gailua.korrontea());
  EXPECT_EQ(gailua.jasoa(), GetParam().espero);
  EXPECT_EQ(gailua.deiak().size(), 1U);
}

std::exception_ptr gainezkatutako_batura() {
  try {
    (void)gehitu(std::numeric_limits<std::int32_t>::max(), 1);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// A text too long for the buffer, and what fits of it: the buffer less the
// opening words and the closing line end.
std::string luzeegia() { return std::string(400, 'x'); }
constexpr std::size_t sartzen_dena =
    txostena::edukiera - std::string_view{"\nraised salbuespena : \n"}.size();

INSTANTIATE_TEST_SUITE_P(
    Formak, Txostena,
    ::testing::Values(txosten_kasua{"testuduna", hutsegitea(irteera_akatsa::errno_batetik(ENOSPC)),
                                    "\nraised irteera_akatsa : No space left on device\n"},
                      txosten_kasua{"testurikgabe", hutsegitea(irteera_akatsa::errno_batetik(0)),
                                    "\nraised irteera_akatsa\n"},
                      txosten_kasua{"kokapena", hutsegitea(irteera_akatsa::kokapenetik("f.cpp:7")),
                                    "\nraised irteera_akatsa : f.cpp:7\n"},
                      txosten_kasua{"gainezkatzea", gainezkatutako_batura(),
                                    "\nraised gainezkatzea : 32-bit addition overflowed\n"},
                      txosten_kasua{"salbuespena", hutsegitea(std::runtime_error("disk on fire")),
                                    "\nraised salbuespena : disk on fire\n"},
                      txosten_kasua{"salbuespena_testurikgabe", hutsegitea(std::runtime_error("")),
                                    "\nraised salbuespena\n"},
                      txosten_kasua{"ezezaguna", hutsegitea(42), "\nraised salbuespen_ezezaguna\n"},
                      txosten_kasua{"luzeegia", hutsegitea(std::runtime_error(luzeegia())),
                                    "\nraised salbuespena : " + luzeegia().substr(0, sartzen_dena) + "\n"}),
    izenaz);

TEST(TxostenaMozten, BufferraBeteaLerroAmaierarekin) {
  const txostena moztua{hutsegitea(std::runtime_error(luzeegia()))};
  EXPECT_EQ(moztua.edukia().size(), txostena::edukiera);
  EXPECT_EQ(moztua.edukia().back(), '\n');
}

// The run: a procedure over a layer bound to a scripted device, then the
// end-of-run work, then the report of whatever ended it.
// The layer the procedures write to, rebound to a new device by each test,
// as the program's own is bound to stdout for the whole run.
testu_irteera& irteera_proba() {
  static testu_irteera irteera{nullptr};
  return irteera;
}

void ezer_ez() {}
void katea() { irteera_proba().jarri_katea("abcdefgh"); }
void lerro_osoa() {
  irteera_proba().jarri_katea("abc");
  irteera_proba().lerro_berria();
}
void eremua() { irteera_proba().jarri_eremua<hamartarra_11_zutabetan>(7); }
void katea_eta_salbuespena() {
  irteera_proba().jarri_katea("abc");
  throw std::runtime_error("stop");
}
// A failure that is no std::exception: the run keeps it as it was thrown.
constexpr int ezezaguna = 42;
void katea_eta_ezezaguna() {
  irteera_proba().jarri_katea("abc");
  throw int{ezezaguna};
}

struct exekuzio_kasua {
  const char* izena = nullptr;
  void (*prozedura)() = nullptr;
  gidoia gailuarena;
  std::string espero_irteera;
  std::string espero_txostena;   // empty: the run ends well
  std::size_t espero_deiak = 0;  // write calls the device received
};

class Exekuzioa : public ::testing::TestWithParam<exekuzio_kasua> {};

TEST_P(Exekuzioa, IrteeraEtaTxostena) {
  const exekuzio_kasua& kasua = GetParam();
  gailu_gidatua gailua{kasua.gailuarena};
  testu_irteera& irteera = irteera_proba();
  irteera = testu_irteera{gailua.korrontea()};
  errno = EIO;  // stale: no report may carry it
  const std::exception_ptr emaitza = exekutatu(kasua.prozedura, irteera);

  EXPECT_EQ(gailua.jasoa(), kasua.espero_irteera);
  EXPECT_EQ(gailua.deiak().size(), kasua.espero_deiak);
  EXPECT_TRUE(gailua.itxita()) << "the run ended without closing its stream";
  if (kasua.espero_txostena.empty()) {
    EXPECT_FALSE(emaitza);
    return;
  }
  ASSERT_TRUE(emaitza);
  EXPECT_EQ(txostena{emaitza}.edukia(), kasua.espero_txostena);
}

constexpr gidoia dena_onartu{};
constexpr gidoia ezer_ez_onartu{.onartu = 0, .errno_balioa = ENOSPC};

INSTANTIATE_TEST_SUITE_P(
    Kasuak, Exekuzioa,
    ::testing::Values(
        exekuzio_kasua{"hutsa", ezer_ez, dena_onartu, "", "", 0},
        exekuzio_kasua{"lerro_irekia_osatzen_da", katea, dena_onartu, "abcdefgh\n", "", 2},
        exekuzio_kasua{"lerro_itxia_ez", lerro_osoa, dena_onartu, "abc\n", "", 2},
        exekuzio_kasua{"salbuespenaren_ondoren_osatzen_da", katea_eta_salbuespena, dena_onartu, "abc\n",
                       espero_txostena("salbuespena", "stop"), 2},
        exekuzio_kasua{"salbuespen_ezezagunaren_ondoren_osatzen_da", katea_eta_ezezaguna, dena_onartu,
                       "abc\n", espero_txostena("salbuespen_ezezaguna", ""), 2},
        // A short write: the bytes that went through leave the line open,
        // and the end of the run completes it once the device takes it.
        exekuzio_kasua{"idazketa_laburra_osatzen_da", katea,
                       gidoia{.onartu = 5, .errno_balioa = ENOSPC, .ukoak = 1}, "abcde\n",
                       irteera_txostena("No space left on device"), 2},
        exekuzio_kasua{"eremu_laburra_osatzen_da", eremua,
                       gidoia{.onartu = 4, .errno_balioa = EIO, .ukoak = 1}, "    \n",
                       irteera_txostena("Input/output error"), 2},
        // A short write, then the line end refused too: the first failure
        // is the one reported, and the line end is tried once.
        exekuzio_kasua{"idazketa_laburra_eta_lerroa_ukatuta", katea,
                       gidoia{.onartu = 5, .errno_balioa = ENOSPC}, "abcde",
                       irteera_txostena("No space left on device"), 2},
        exekuzio_kasua{"ukatua_osorik_lerroa_zutabe_batean", katea, ezer_ez_onartu, "",
                       irteera_txostena("No space left on device"), 1},
        exekuzio_kasua{"errnorik_gabe_testurik_ez", katea, gidoia{.onartu = 0, .errno_balioa = 0, .ukoak = 1},
                       "", irteera_txostena(""), 1},
        exekuzio_kasua{"errnorik_gabe_laburra", katea, gidoia{.onartu = 3, .errno_balioa = 0, .ukoak = 1},
                       "abc\n", irteera_txostena(""), 2},
        // Every byte went through, and only the close tells that they
        // did not all reach their place.
        exekuzio_kasua{"itxiera_ukatua", katea, gidoia{.itxiera_errnoa = EIO}, "abcdefgh\n",
                       irteera_txostena("Input/output error"), 2},
        exekuzio_kasua{"itxiera_ukatua_idatzi_gabe", ezer_ez, gidoia{.itxiera_errnoa = EDQUOT}, "",
                       irteera_txostena("Disk quota exceeded"), 0},
        exekuzio_kasua{"itxiera_ukatua_errnorik_gabe", lerro_osoa, gidoia{.itxiera_errnoa = 0}, "abc\n",
                       irteera_txostena(""), 2},
        // A write refused first: the close still runs, and the report
        // stays about the write.
        exekuzio_kasua{"idazketa_eta_itxiera_ukatuak", katea,
                       gidoia{.onartu = 0, .errno_balioa = ENOSPC, .ukoak = 1, .itxiera_errnoa = EIO}, "",
                       irteera_txostena("No space left on device"), 1},
        exekuzio_kasua{"salbuespena_eta_itxiera_ukatua", katea_eta_salbuespena, gidoia{.itxiera_errnoa = EIO},
                       "abc\n", espero_txostena("salbuespena", "stop"), 2}),
    izenaz);

// Only the line end refused: the run fails with the location of that write,
// the line that raises it, and a close that fails after it changes nothing.
// The report carries the location whole, in one write.
TEST(ExekuzioaAmaiera, LerroAmaieraUkatuaKokapenarekin) {
  gailu_gidatua gailua{gidoia{.onartu = 8, .errno_balioa = ENOSPC, .itxiera_errnoa = EIO}};
  testu_irteera& irteera = irteera_proba();
  irteera = testu_irteera{gailua.korrontea()};
  const std::exception_ptr emaitza = exekutatu(katea, irteera);
  EXPECT_EQ(gailua.jasoa(), "abcdefgh");
  EXPECT_EQ(gailua.deiak().size(), 2U);
  EXPECT_TRUE(gailua.itxita());
  ASSERT_TRUE(emaitza);
  gailu_gidatua errorea{gidoia{}};
  salatu(emaitza, errorea.korrontea());
  EXPECT_EQ(errorea.jasoa(), irteera_txostena(proba::lerro_amaieraren_kokapena()));
  EXPECT_EQ(errorea.deiak().size(), 1U);
}

// A failure that is no std::exception, run in a child of its own: were it
// let out of the run, which is noexcept, the process would end there. The
// run completes the line and closes the stream all the same, keeps the
// thrown value itself, and reports it on stderr. The child exits 0 only when
// it kept that value.
TEST(ExekuzioaAmaiera, SalbuespenEzezagunaBereBalioarekin) {
  EXPECT_EXIT(
      {
        gailu_gidatua gailua{gidoia{}};
        testu_irteera& irteera = irteera_proba();
        irteera = testu_irteera{gailua.korrontea()};
        const std::exception_ptr emaitza = exekutatu(katea_eta_ezezaguna, irteera);
        const bool amaiera_osoa = gailua.jasoa() == "abc\n" && gailua.itxita();
        const bool balioa_gordea =
            emaitza && ::testing::Value([&emaitza] { std::rethrow_exception(emaitza); },
                                        ::testing::Throws<int>(ezezaguna));
        salatu(emaitza, stderr);
        std::_Exit(amaiera_osoa && balioa_gordea ? EXIT_SUCCESS : EXIT_FAILURE);
      },
      ::testing::ExitedWithCode(EXIT_SUCCESS), "^\nraised salbuespen_ezezaguna\n$");
}

// Every errno value the C library has a text for: a write refused with it
// is reported with that whole text, as strerror gives it, in one write.
class ErrnoBakoitza : public ::testing::TestWithParam<int> {};

TEST_P(ErrnoBakoitza, TxostenOsoaIdazketaBakarrean) {
  const int errno_balioa = GetParam();
  gailu_gidatua gailua{gidoia{.onartu = 0, .errno_balioa = errno_balioa}};
  testu_irteera& irteera = irteera_proba();
  irteera = testu_irteera{gailua.korrontea()};
  const std::exception_ptr emaitza = exekutatu(katea, irteera);
  ASSERT_TRUE(emaitza);
  gailu_gidatua errorea{gidoia{}};
  salatu(emaitza, errorea.korrontea());
  EXPECT_EQ(errorea.jasoa(), irteera_txostena(std::strerror(errno_balioa)));
  EXPECT_EQ(errorea.deiak().size(), 1U);
}

// glibc's values run from 1 to 133; 41 and 58 are unused and read
// "Unknown error N".
INSTANTIATE_TEST_SUITE_P(Txostena, ErrnoBakoitza, ::testing::Range(1, 134), [](const auto& kasua) {
  const char* izena = strerrorname_np(kasua.param);
  return izena != nullptr ? std::string{izena} : "errno_" + std::to_string(kasua.param);
});

}  // namespace
}  // namespace zerrenda

#include "testu_irteera.hpp"

#include <cerrno>
#include <cstddef>

#include "akatsak.hpp"
#include "aritmetika_egiaztatua.hpp"
#include "idazketa_errnoa.hpp"

namespace zerrenda {

void testu_irteera::jarri_katea(std::string_view katea) {
  if (katea.empty()) {
    return;
  }
  const std::int32_t zutabe_berria = gehitu(kokapena_.zutabea, katea.size());
  // Cleared first, so that a failure which sets no errno carries no text
  // rather than a stale one.
  errno = 0;
  const std::size_t idatzia = std::fwrite(katea.data(), 1, katea.size(), korrontea_);
  if (idatzia != katea.size()) {
    jaurti_ukoa(idatzia);
  }
  kokapena_.zutabea = zutabe_berria;
}

// Out of line and cold, so that the path every piece takes stays small
// enough to be inlined. Called right after the failed write: errno, and on
// Windows the system's error, are still the write's.
void testu_irteera::jaurti_ukoa(std::size_t idatzia) {
  const int errno_balioa = idazketa_errnoa(korrontea_);
  // The bytes that went through are on the device: the position counts
  // them, so that the end of the run still sees the line as open. They are
  // fewer than the whole string, whose sum was checked, so this fits.
  kokapena_.zutabea = gehitu(kokapena_.zutabea, idatzia);
  throw irteera_akatsa::errno_batetik(errno_balioa);
}

void testu_irteera::lerro_berria() {
  const std::int32_t hurrengo_lerroa = gehitu(kokapena_.lerroa, 1);
  if (std::fputc('\n', korrontea_) == EOF) {
    throw irteera_akatsa::kokapenetik(ZERRENDA_KOKAPENA);
  }
  kokapena_.lerroa = hurrengo_lerroa;
  kokapena_.zutabea = 1;
}

void testu_irteera::osatu_lerro_irekia() {
  if (kokapena_.zutabea != 1) {
    lerro_berria();
  }
}

void testu_irteera::itxi() {
  errno = 0;  // as for a write: a close that sets no errno carries no text
  std::FILE* const korrontea = korrontea_;
  korrontea_ = nullptr;  // gone after fclose, whether or not it succeeds
  if (std::fclose(korrontea) != 0) {
    throw irteera_akatsa::errno_batetik(errno);
  }
}

testu_irteera& irteera_estandarra() noexcept {
  static testu_irteera irteera{stdout};
  return irteera;
}

}  // namespace zerrenda

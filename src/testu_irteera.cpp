#include "testu_irteera.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

#include "akatsak.hpp"
#include "aritmetika_egiaztatua.hpp"

namespace zerrenda {

void testu_irteera::jarri_katea(std::string_view katea) {
  if (katea.empty()) {
    return;
  }
  const std::int32_t zutabe_berria = gehitu(kokapena_.zutabea, katea.size());
  // Cleared first, so that a failure which sets no errno carries no text
  // rather than a stale one.
  errno = 0;
  if (std::fwrite(katea.data(), 1, katea.size(), korrontea_) != katea.size()) {
    throw irteera_akatsa::errno_batetik(errno);
  }
  kokapena_.zutabea = zutabe_berria;
}

void testu_irteera::lerro_berria() {
  const std::int32_t lerro_berria = gehitu(kokapena_.lerroa, 1);
  if (std::fputc('\n', korrontea_) == EOF) {
    throw irteera_akatsa::kokapenetik(ZERRENDA_KOKAPENA);
  }
  kokapena_.lerroa = lerro_berria;
  kokapena_.zutabea = 1;
}

void testu_irteera::jarri_eremua(std::int32_t balioa, eremu_formatua formatua) {
  // The longest image of a 32-bit value: base 2, a sign and 32 digits.
  std::array<char, 33> irudia{};
  char* const irudi_amaiera =
      std::to_chars(irudia.data(), irudia.data() + irudia.size(), balioa, formatua.oinarria()).ptr;
  const auto irudi_luzera = static_cast<std::size_t>(irudi_amaiera - irudia.data());

  static_assert(eremu_formatua::gehienezko_zabalera >= irudia.size());
  std::array<char, eremu_formatua::gehienezko_zabalera> eremua{};
  const auto eremu_luzera = std::max(static_cast<std::size_t>(formatua.zabalera()), irudi_luzera);
  const auto betegarria = eremu_luzera - irudi_luzera;
  std::fill_n(eremua.begin(), betegarria, ' ');
  std::copy(irudia.data(), irudi_amaiera, eremua.begin() + static_cast<std::ptrdiff_t>(betegarria));

  jarri_katea({eremua.data(), eremu_luzera});
}

void testu_irteera::osatu_lerro_irekia() {
  if (kokapena_.zutabea != 1) {
    lerro_berria();
  }
}

testu_irteera& irteera_estandarra() noexcept {
  static testu_irteera irteera{stdout};
  return irteera;
}

}  // namespace zerrenda

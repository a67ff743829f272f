#pragma once

// The text-output layer: everything the program prints passes through one
// testu_irteera, which writes to a stdio stream and keeps the output position
// of that stream so that the end of the run can tell whether the last line is
// still open.

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace zerrenda {

// Where the next character will go.
struct irteera_kokapena {
  std::int32_t zutabea = 1;  // column, counted from 1
  std::int32_t lerroa = 1;   // line, counted from 1
  // Page, counted from 1. No operation turns it: the layer sets no page
  // length and writes no page break, so every line of a run is on page 1.
  // It is kept because a position says where the next character goes in
  // full: column, line and page.
  std::int32_t orria = 1;

  friend bool operator==(const irteera_kokapena&, const irteera_kokapena&) = default;
};

// Width and base of an integer field: the value's image in that base,
// right-aligned with spaces to that many columns. A width is a number of
// columns, 0 or more; a base is one std::to_chars takes, 2 to 36. A format
// that is neither does not build.
struct eremu_formatua {
  std::int32_t zabalera;
  std::int32_t oinarria;
};

// Writes to one stream and tracks its output position. Each operation makes
// one stdio call for its whole piece. A refused write raises irteera_akatsa;
// the position then counts only the bytes that did go through, none when the
// whole piece was refused. Arithmetic on the position is checked.
class testu_irteera {
 public:
  explicit testu_irteera(std::FILE* korrontea, irteera_kokapena hasiera = {}) noexcept
      : korrontea_{korrontea}, kokapena_{hasiera} {}

  // Put string: the bytes as they are, in one write. An empty string writes
  // nothing at all.
  void jarri_katea(std::string_view katea);

  // New line: one line feed, which a text-mode stream may widen (CR LF on
  // Windows).
  void lerro_berria();

  // Put integer field: the value as `formatua` asks, in one write. A longer
  // image than the width is never cut.
  template <eremu_formatua formatua>
  void jarri_eremua(std::int32_t balioa);

  // Complete open line: a line end if the current line holds anything,
  // nothing otherwise. Called once, at the end of the run.
  void osatu_lerro_irekia();

  // Close: closes the stream, which takes no write after it. On some file
  // systems (NFS, a quota reached) the last bytes are committed only here,
  // so a close that fails raises irteera_akatsa with the system's text, or
  // none when it set no errno. Called once, at the end of the run.
  void itxi();

  [[nodiscard]] const irteera_kokapena& kokapena() const noexcept { return kokapena_; }

 private:
  // Throw the refusal of a string write that went through only in part, or
  // not at all: counts the `idatzia` bytes that did and raises the failure.
  [[noreturn, gnu::cold, gnu::noinline]] void jaurti_ukoa(std::size_t idatzia);

  std::FILE* korrontea_;
  irteera_kokapena kokapena_;
};

// The most characters a 32-bit value's image takes in base `oinarria`: a
// sign and the digits of 2^31.
[[nodiscard]] constexpr std::size_t irudi_luzera_gehiena(std::int32_t oinarria) noexcept {
  std::size_t luzera = 1;
  for (std::uint64_t n = std::uint64_t{1} << 31U; n != 0; n /= static_cast<std::uint64_t>(oinarria)) ++luzera;
  return luzera;
}

template <eremu_formatua formatua>
void testu_irteera::jarri_eremua(std::int32_t balioa) {
  static_assert(formatua.zabalera >= 0, "a field width is a number of columns");
  static_assert(formatua.oinarria >= 2 && formatua.oinarria <= 36, "std::to_chars takes bases 2 to 36");
  constexpr auto zabalera = static_cast<std::size_t>(formatua.zabalera);
  // The image goes right after `zabalera` spaces, laid in one block of a
  // size known here. The field is then the last `zabalera` bytes up to the
  // image's end, or the image alone when it is longer.
  std::array<char, zabalera + irudi_luzera_gehiena(formatua.oinarria)> bufferra;
  std::fill_n(bufferra.begin(), zabalera, ' ');
  char* const irudi_hasiera = bufferra.data() + zabalera;
  const std::to_chars_result irudia =
      std::to_chars(irudi_hasiera, bufferra.data() + bufferra.size(), balioa, formatua.oinarria);
  // The room after the spaces is the longest image of a 32-bit value in
  // this base: to_chars cannot run out of it.
  assert(irudia.ec == std::errc{});
  char* const amaiera = irudia.ptr;
  jarri_katea({std::min(irudi_hasiera, amaiera - formatua.zabalera), amaiera});
}

// The layer bound to stdout, for the whole run.
[[nodiscard]] testu_irteera& irteera_estandarra() noexcept;

}  // namespace zerrenda

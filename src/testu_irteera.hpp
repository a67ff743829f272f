#pragma once

// The text-output layer: everything the program prints passes through one
// testu_irteera, which writes to a stdio stream and keeps the output position
// of that stream so that the end of the run can tell whether the last line is
// still open.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace zerrenda {

// Where the next character will go.
struct irteera_kokapena {
  std::int32_t zutabea = 1;  // column, counted from 1
  std::int32_t lerroa = 1;   // line, counted from 1
  std::int32_t orria = 1;    // page, counted from 1; no operation turns it

  friend bool operator==(const irteera_kokapena&, const irteera_kokapena&) = default;
};

// Width and base of an integer field. The constructor runs at compile time,
// so a base outside 2..36 or a width beyond the field buffer does not build.
class eremu_formatua {
 public:
  static constexpr std::int32_t gehienezko_zabalera = 64;

  consteval eremu_formatua(std::int32_t zabalera, std::int32_t oinarria)
      : zabalera_{zabalera}, oinarria_{oinarria} {
    if (zabalera < 0 || zabalera > gehienezko_zabalera || oinarria < 2 || oinarria > 36) {
      throw "field width or base out of range";  // not a constant expression: a compile error
    }
  }

  [[nodiscard]] constexpr std::int32_t zabalera() const noexcept { return zabalera_; }
  [[nodiscard]] constexpr std::int32_t oinarria() const noexcept { return oinarria_; }

 private:
  std::int32_t zabalera_;
  std::int32_t oinarria_;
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

  // Put integer field: the value in the given base, right-aligned with
  // spaces to the given width, in one write. A longer image is never cut.
  void jarri_eremua(std::int32_t balioa, eremu_formatua formatua);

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
  // A string write that went through only in part, or not at all: counts
  // the `idatzia` bytes that did and raises the failure.
  [[noreturn, gnu::cold, gnu::noinline]] void ukatua(std::size_t idatzia);

  std::FILE* korrontea_;
  irteera_kokapena kokapena_;
};

// The layer bound to stdout, for the whole run.
[[nodiscard]] testu_irteera& irteera_estandarra() noexcept;

}  // namespace zerrenda

#pragma once

// The program's failures. None is handled where it arises: each one is
// carried out of the run to exekutatu, which keeps the first, and the report
// of it is written on stderr; the exit status is then 1.

#include <exception>
#include <string_view>

// "file.cpp:123" for the line where it is used. __FILE_NAME__ holds the base
// name only, so no directory of the build machine ends up in the binary.
#define ZERRENDA_KATE_BIHURTU(x) #x
#define ZERRENDA_KATE(x) ZERRENDA_KATE_BIHURTU(x)
#define ZERRENDA_KOKAPENA __FILE_NAME__ ":" ZERRENDA_KATE(__LINE__)

namespace zerrenda {

// A failure with a name and a text (empty when it has none), both shown in
// the report. A failure holds no text of its own: an errno value, whose
// text the C library gives when the report asks for it, or a string with
// static storage (a literal). So it is small, and nothing is copied or cut.
class akatsa : public std::exception {
 public:
  // The failure's name as the report shows it.
  [[nodiscard]] virtual std::string_view izena() const noexcept = 0;
};

// Standard output refused a write, or its close failed.
class irteera_akatsa final : public akatsa {
 public:
  // A string or field write, or the close, failed: the text is the
  // system's for errno, or none when the call set no errno.
  [[nodiscard]] static irteera_akatsa errno_batetik(int errno_balioa) noexcept;
  // A line terminator was refused: the text is where, as ZERRENDA_KOKAPENA,
  // a string with static storage.
  [[nodiscard]] static irteera_akatsa kokapenetik(const char* kokapena) noexcept;

  [[nodiscard]] std::string_view izena() const noexcept override;
  // The text: the system's for the errno value, looked up now, or the
  // location; empty for none.
  [[nodiscard]] const char* what() const noexcept override;

 private:
  irteera_akatsa(int errno_balioa, const char* kokapena) noexcept
      : errno_balioa_{errno_balioa}, kokapena_{kokapena} {}

  int errno_balioa_;      // 0 when there is none
  const char* kokapena_;  // null when the failure is an errno value's
};

// A 32-bit signed sum or product did not fit.
class gainezkatzea final : public akatsa {
 public:
  // `testua`, which operation, is a string with static storage (a literal).
  explicit gainezkatzea(const char* testua) noexcept : testua_{testua} {}

  [[nodiscard]] std::string_view izena() const noexcept override;
  [[nodiscard]] const char* what() const noexcept override;

 private:
  const char* testua_;
};

}  // namespace zerrenda

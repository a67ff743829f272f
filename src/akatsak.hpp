#pragma once

// The program's failures. None is handled where it arises: each one travels
// up to main, which reports it on stderr and exits with status 1.

#include <array>
#include <exception>
#include <string_view>

// "file.cpp:123" for the line where it is used. __FILE_NAME__ holds the base
// name only, so no directory of the build machine ends up in the binary.
#define ZERRENDA_KATE_BIHURTU(x) #x
#define ZERRENDA_KATE(x) ZERRENDA_KATE_BIHURTU(x)
#define ZERRENDA_KOKAPENA __FILE_NAME__ ":" ZERRENDA_KATE(__LINE__)

namespace zerrenda {

// A failure with a name and a short text (empty when it has none), both
// shown in the report. The text is copied into the object, so it stays valid
// however long the exception lives and raising one never allocates.
class akatsa : public std::exception {
 public:
  // The failure's name as the report shows it.
  [[nodiscard]] virtual std::string_view izena() const noexcept = 0;
  // The failure's text; empty when there is none.
  [[nodiscard]] const char* what() const noexcept override;

 protected:
  explicit akatsa(std::string_view testua) noexcept;

 private:
  std::array<char, 128> testua_{};  // NUL-terminated, cut if longer
};

// Standard output refused a write.
class irteera_akatsa final : public akatsa {
 public:
  // A string or field write failed: the text is the system's for errno,
  // or none when the write set no errno.
  [[nodiscard]] static irteera_akatsa errno_batetik(int errno_balioa) noexcept;
  // A line terminator was refused: the text is where, as ZERRENDA_KOKAPENA.
  [[nodiscard]] static irteera_akatsa kokapenetik(std::string_view kokapena) noexcept;

  [[nodiscard]] std::string_view izena() const noexcept override;

 private:
  explicit irteera_akatsa(std::string_view testua) noexcept : akatsa{testua} {}
};

// A 32-bit signed sum or product did not fit.
class gainezkatzea final : public akatsa {
 public:
  explicit gainezkatzea(std::string_view testua) noexcept : akatsa{testua} {}

  [[nodiscard]] std::string_view izena() const noexcept override;
};

}  // namespace zerrenda

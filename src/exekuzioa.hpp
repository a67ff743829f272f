#pragma once

// The run and its fate: the main procedure, then the end-of-run work
// (completing the open line, closing the stream), each exactly once; the
// failure that ended the run, if any; and the report that tells of it on
// stderr. Whatever is raised anywhere in the run ends up here.

#include <array>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <string_view>

#include "testu_irteera.hpp"

namespace zerrenda {

// Runs `prozedura`, then the end-of-run work: completes the open line of
// `irteera` and closes its stream. Each step runs exactly once, whatever
// the steps before it did. Returns the failure that ended the run, or null.
// When a later step fails after an earlier failure, the earlier one is kept:
// it is the one that ended the run.
[[nodiscard]] std::exception_ptr exekutatu(void (*prozedura)(), testu_irteera& irteera) noexcept;

// The report of one failure, "\nraised NAME : TEXT\n", or "\nraised NAME\n"
// when the failure carries no text. It is built in a fixed buffer and no
// text is copied anywhere else. The C++ runtime does allocate: once for the
// exception object when the failure is raised, and once more when the
// report rethrows it to learn which failure it is. The buffer holds every
// errno text of the C library's and the program's location whole; a longer
// text, from another exception's what(), is cut, but the closing line end
// always has room. `hutsegitea` holds a failure: a report built from a null
// one is undefined, as rethrowing it is (a debug build stops at an
// assertion); exekutatu's null means there is nothing to report.
class txostena {
 public:
  static constexpr std::size_t edukiera = 256;

  explicit txostena(const std::exception_ptr& hutsegitea) noexcept;

  [[nodiscard]] std::string_view edukia() const noexcept { return {bufferra_.data(), luzera_}; }

 private:
  void eraiki(std::string_view izena, std::string_view testua) noexcept;
  void eranstu(std::string_view zatia) noexcept;

  std::array<char, edukiera> bufferra_{};
  std::size_t luzera_ = 0;
};

// Writes the report of `hutsegitea`, a failure and not null, on `korrontea`
// in one write, so that it arrives whole. A refused report changes nothing:
// the run has failed already, and there is nowhere left to say so.
void salatu(const std::exception_ptr& hutsegitea, std::FILE* korrontea) noexcept;

}  // namespace zerrenda

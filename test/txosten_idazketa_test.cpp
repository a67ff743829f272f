// The report leaves in one write whatever buffering stderr was given. The
// program's own stderr is unbuffered, but a caller may start it otherwise:
// stdbuf does so by preloading a library, which only a dynamically linked
// program loads. So this runs the dynamic copy of the program, under strace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "espero.hpp"
#include "kasu_izenak.hpp"
#include "programa_hitzak.hpp"
#include "prozesua.hpp"
#include "saltatzea.hpp"

namespace zerrenda::proba {
namespace {

using proba::PrintTo;

struct buffer_kasua {
  const char* izena = nullptr;
  const char* aukera = nullptr;  // stdbuf's, for stderr
};

class ErroreBufferra : public ::testing::TestWithParam<buffer_kasua> {
 protected:
  void SetUp() override {
    if (dinamikoa == nullptr) ZERRENDA_SALTATU("this build has no dynamically linked copy of the program");
    if (!badago_bidean("stdbuf")) ZERRENDA_SALTATU("stdbuf is not installed");
    if (const std::string eragozpena = strace_eragozpena(); !eragozpena.empty()) ZERRENDA_SALTATU(eragozpena);
  }
};

// How many calls of a trace are a write to `fd`.
std::size_t idazketak(const std::string& aztarna, int fd) {
  const std::string hasiera = "write(" + std::to_string(fd) + ", ";
  const std::vector<std::string> deiak = aztarnaren_deiak(aztarna);
  return static_cast<std::size_t>(std::count_if(
      deiak.begin(), deiak.end(), [&hasiera](const std::string& deia) { return deia.starts_with(hasiera); }));
}

// stdout a full device: the heading is refused, and the report follows.
TEST_P(ErroreBufferra, TxostenaIdazketaBakarrean) {
  // The trace goes to a file of this test's own, which strace opens again
  // by its descriptor, inherited.
  const korronte_jabea aztarna{std::tmpfile()};
  ASSERT_NE(aztarna, nullptr) << std::strerror(errno);
  agindua a = straceren_bidez({"-e", "trace=write", "-o", "/dev/fd/" + std::to_string(fileno(aztarna.get()))},
                              {"stdbuf", GetParam().aukera, dinamikoa});
  a.irteera = hartzailea::gailu_betea;
  const emaitza e = abiarazi(a);
  const std::string deiak = korrontea_irakurri(aztarna.get());
  EXPECT_EQ(e.errorea, irteera_txostena("No space left on device"));
  EXPECT_EQ(e.egoera, 1);
  EXPECT_EQ(idazketak(deiak, 2), 1U) << deiak;
  EXPECT_EQ(idazketak(deiak, 1), 1U) << deiak;
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, ErroreBufferra,
                         ::testing::Values(buffer_kasua{"bufferrik_gabe", "-e0"},
                                           buffer_kasua{"lerroka", "-eL"},
                                           buffer_kasua{"osoa_4096", "-e4096"}),
                         izenaz);

}  // namespace
}  // namespace zerrenda::proba

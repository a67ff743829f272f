// The calls read from a strace trace, as the end-to-end tests compare
// them: each finished call as "call(arguments) = result", the padding
// before the result taken out, and every other line left out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kasu_izenak.hpp"
#include "prozesua.hpp"

namespace zerrenda::proba {
namespace {

struct aztarna_kasua {
  const char* izena = nullptr;
  const char* aztarna = nullptr;
  std::vector<std::string> deiak;
};

using proba::PrintTo;

class AztarnarenDeiak : public ::testing::TestWithParam<aztarna_kasua> {};

TEST_P(AztarnarenDeiak, DeiBukatuakBetegarririkGabe) {
  EXPECT_EQ(aztarnaren_deiak(GetParam().aztarna), GetParam().deiak);
}

INSTANTIATE_TEST_SUITE_P(
    Aztarna, AztarnarenDeiak,
    ::testing::Values(
        aztarna_kasua{"hutsa", "", {}},
        aztarna_kasua{
            "betegarria",
            "write(1, \"1\\n\", 2)                    = 2\nclose(1)                                = 0\n",
            {"write(1, \"1\\n\", 2) = 2", "close(1) = 0"}},
        aztarna_kasua{"tabulazioa", "close(1)\t= 0", {"close(1) = 0"}},
        // A string written may hold what a result's line holds.
        aztarna_kasua{"argumentuetan_emaitza", "write(1, \") = 9\", 5)  = 5", {"write(1, \") = 9\", 5) = 5"}},
        // A failed call's result ends with its errno's words in brackets.
        aztarna_kasua{"errorea",
                      "write(1, \"x\", 1)       = -1 EPIPE (Broken pipe)",
                      {"write(1, \"x\", 1) = -1 EPIPE (Broken pipe)"}},
        // No finished call: a signal, the exit's own line, a result
        // missing, a result without the padding.
        aztarna_kasua{"deirik_ez",
                      "--- SIGPIPE {si_signo=SIGPIPE, si_code=SI_USER} ---\n"
                      "exit_group(0)                           = ?\n+++ exited with 0 +++\n"
                      "write(1, \"x\", 1) =\n"
                      "write(1, \"x\", 1)= 1",
                      {"exit_group(0) = ?"}}),
    izenaz);

}  // namespace
}  // namespace zerrenda::proba

// The end of a run as the kernel sees it, through strace: a normal run closes
// stdout after its last write and makes no other call, and a close that
// fails makes the run fail, as some file systems (NFS, a quota reached)
// report the loss of the last bytes only there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <regex>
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

// The program under strace with `aukerak`; the trace goes to stderr, where
// a normal run writes nothing of its own.
emaitza abiarazi_straceren_bidez(const std::vector<std::string>& aukerak) {
  return abiarazi(straceren_bidez(aukerak, programa()));
}

class Itxiera : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string eragozpena = strace_eragozpena(); !eragozpena.empty()) ZERRENDA_SALTATU(eragozpena);
  }

  // Which close call of a normal run closes stdout, counted from 1 as
  // strace's when= counts. A dynamic loader or an emulator closes files of
  // its own before the program starts, so it is found, not assumed.
  static std::size_t stdout_itxiera() {
    const emaitza e = abiarazi_straceren_bidez({"-e", "trace=close"});
    EXPECT_EQ(e.egoera, 0);
    const std::vector<std::string> itxierak = aztarnaren_deiak(e.errorea);
    const auto stdoutarena = std::find(itxierak.begin(), itxierak.end(), "close(1) = 0");
    EXPECT_NE(stdoutarena, itxierak.end()) << e.errorea;
    EXPECT_EQ(std::count(itxierak.begin(), itxierak.end(), "close(1) = 0"), 1) << e.errorea;
    return static_cast<std::size_t>(stdoutarena - itxierak.begin()) + 1;
  }
};

// The calls the program makes itself. Under an emulator, strace also sees
// the emulator's own memory management (qemu's allocator may call brk or
// mmap between two of the program's calls) and the wake-ups of its own
// threads (qemu 10 wakes one with futex after the guest's last call),
// which the program, one thread, never makes at its end: those are left
// out. A native run's trace is taken whole.
std::vector<std::string> programaren_deiak(const std::string& aztarna) {
  std::vector<std::string> d = aztarnaren_deiak(aztarna);
  if (emulatzailea.empty()) return d;
  const std::regex emulatzailearena{R"(^(brk|mmap|munmap|mprotect|madvise|mremap|futex)\(.*)"};
  std::erase_if(d, [&](const std::string& deia) { return std::regex_match(deia, emulatzailearena); });
  return d;
}

// After the line end that completes the last line, the program makes one
// call, close(1), and then exits.
TEST_F(Itxiera, AzkenIdazketarenOndorenStdoutItxiEtaIrten) {
  const emaitza e = abiarazi_straceren_bidez({});
  EXPECT_EQ(e.irteera, espero_irteera());
  EXPECT_EQ(e.egoera, 0);
  const std::vector<std::string> d = programaren_deiak(e.errorea);
  const auto azken_idazketa = std::find_if(d.rbegin(), d.rend(), [](const std::string& deia) {
                                return deia.rfind("write(1, ", 0) == 0;
                              }).base();
  ASSERT_NE(azken_idazketa, d.begin()) << "no write to stdout in the trace:\n" << e.errorea;
  EXPECT_EQ(*std::prev(azken_idazketa), R"(write(1, "\n", 1) = 1)");
  EXPECT_EQ(std::vector<std::string>(azken_idazketa, d.end()),
            (std::vector<std::string>{"close(1) = 0", "exit_group(0) = ?"}))
      << e.errorea;
}

struct itxiera_kasua {
  const char* izena = nullptr;   // as strace takes it
  const char* testua = nullptr;  // what the system says of it
};

class ItxieraUkatua : public Itxiera, public ::testing::WithParamInterface<itxiera_kasua> {};

// Every byte went through, then the close failed: the run reports it and
// fails.
TEST_P(ItxieraUkatua, IrteeraOsoaTxostenaEtaEgoera1) {
  const std::size_t zein = stdout_itxiera();
  const emaitza e = abiarazi_straceren_bidez(
      {"-o", "/dev/null", "-e", "trace=close", "-e",
       "inject=close:error=" + std::string{GetParam().izena} + ":when=" + std::to_string(zein)});
  EXPECT_EQ(e.irteera, espero_irteera());
  EXPECT_EQ(e.errorea, irteera_txostena(GetParam().testua));
  EXPECT_EQ(e.egoera, 1);
}

INSTANTIATE_TEST_SUITE_P(Exekutagarria, ItxieraUkatua,
                         ::testing::Values(itxiera_kasua{"EIO", "Input/output error"},
                                           itxiera_kasua{"ENOSPC", "No space left on device"},
                                           itxiera_kasua{"EDQUOT", "Disk quota exceeded"}),
                         izenaz);

// A write refused first: the close fails too, and the report stays about
// the write.
TEST_F(Itxiera, IdazketaUkatuarenOndorenItxieraUkatua) {
  const std::size_t zein = stdout_itxiera();
  const emaitza e = abiarazi_straceren_bidez({"-o", "/dev/null", "-e", "trace=write,close", "-e",
                                              "inject=write:error=ENOSPC:when=1", "-e",
                                              "inject=close:error=EIO:when=" + std::to_string(zein)});
  EXPECT_EQ(e.irteera, "");
  EXPECT_EQ(e.errorea, irteera_txostena("No space left on device"));
  EXPECT_EQ(e.egoera, 1);
}

}  // namespace
}  // namespace zerrenda::proba

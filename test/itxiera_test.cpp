// The end of a run as the kernel sees it, through strace: a normal run closes
// stdout after its last write and makes no other call, and a close that
// fails makes the run fail, as some file systems (NFS, a quota reached)
// report the loss of the last bytes only there.

#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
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

// The emulator that runs the program, as a run of it shows: the file that
// the kernel runs for it, when that is not the program's own; empty when
// the kernel runs the program itself. The build's word (its emulator, from
// CMake) is not enough: a package's cross build names none, and the kernel
// still runs the program through qemu-user (binfmt_misc).
const exekutagarri_fitxategia& programa_exekutatzen_duena() {
  static const exekutagarri_fitxategia duena = exekutatzen_duena(programa());
  return duena;
}
const std::string& emulatzailea_exekuzioan() {
  static const std::string bidea =
      programa_exekutatzen_duena().bera(exekutagarria) ? std::string{} : programa_exekutatzen_duena().bidea;
  return bidea;
}

// The calls the program makes itself. Under an emulator, strace sees the
// emulator's calls, not the program's: the program's own reach the kernel
// as the same calls (write, close, exit_group), but beside them come the
// emulator's memory management (qemu's allocator may call brk or mmap
// between two of the program's calls, and at its exit) and the locks and
// wake-ups of its own threads (futex), which the program, one thread,
// never makes at its end. Those are left out, and the test says so: that
// the program itself makes none of them at its end is checked only where
// it runs on the kernel. A native run's trace is taken whole.
std::vector<std::string> programaren_deiak(const std::string& aztarna) {
  std::vector<std::string> d = aztarnaren_deiak(aztarna);
  if (emulatzailea_exekuzioan().empty()) return d;
  std::cout << "[   NOTE   ] the program runs under " << emulatzailea_exekuzioan()
            << ": brk, mmap, munmap, mprotect, madvise, mremap and futex are the emulator's too, and are "
               "left out\n";
  ::testing::Test::RecordProperty("emulatzailea", emulatzailea_exekuzioan());
  constexpr std::array<std::string_view, 7> emulatzailearenak{"brk",     "mmap",   "munmap", "mprotect",
                                                              "madvise", "mremap", "futex"};
  std::erase_if(d, [&](const std::string& deia) {
    const std::size_t parentesia = deia.find('(');
    return parentesia != std::string::npos &&
           std::find(emulatzailearenak.begin(), emulatzailearenak.end(),
                     std::string_view{deia}.substr(0, parentesia)) != emulatzailearenak.end();
  });
  return d;
}

// What runs is told from the run, not from the command. A script whose
// interpreter is the program runs the program, not the script (or, for
// another architecture's program, the emulator that the kernel runs for
// it, as for the program itself); a build that names an emulator to CMake
// runs the program through that emulator; a program started through its
// dynamic loader runs the loader. None is ever the test program, which
// only forks them.
class ExekutatzenDuena : public ::testing::Test {
 protected:
  void SetUp() override {
    aldia_ = std::filesystem::temp_directory_path() / "zerrenda-exekutatzen-duena-XXXXXX";
    std::string txantiloia = aldia_.string();
    ASSERT_NE(mkdtemp(txantiloia.data()), nullptr) << std::strerror(errno);
    aldia_ = txantiloia;
  }
  void TearDown() override {
    std::error_code ez_ikusia;
    std::filesystem::remove_all(aldia_, ez_ikusia);
  }

  // The test program's own dynamic loader, as its PT_INTERP names it, or
  // empty for a static test program.
  static std::string lotzailea() {
    std::string bidea;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* datuak) {
          for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
            if (info->dlpi_phdr[i].p_type == PT_INTERP) {
              // The loader gives the program's load address as an integer.
              // NOLINTBEGIN(performance-no-int-to-ptr)
              *static_cast<std::string*>(datuak) =
                  reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
              // NOLINTEND(performance-no-int-to-ptr)
            }
          }
          return 1;  // the first object is the program itself
        },
        &bidea);
    return bidea;
  }

  std::filesystem::path aldia_;
};

TEST_F(ExekutatzenDuena, SkriptarenProgramaEdoEraikuntzarenEmulatzailea) {
  const exekutagarri_fitxategia programarena = exekutatzen_duena(programa());
  // The link's target, as read: an emulator running this test program
  // gives that program's path for it, and would give its own to stat.
  EXPECT_FALSE(programarena.bera(std::filesystem::read_symlink("/proc/self/exe").string()))
      << programarena.bidea;
  if (!emulatzailea.empty()) {
    // A script's one interpreter could not be the emulator and its options.
    EXPECT_TRUE(programarena.bera(emulatzailea[0])) << programarena.bidea;
    return;
  }
  // The kernel reads a script's interpreter up to the first white space:
  // it is named by a link in this test's own folder, not by the build's
  // path, which may hold a space.
  const std::filesystem::path interpretea = aldia_ / "programa";
  std::filesystem::create_symlink(std::filesystem::absolute(exekutagarria), interpretea);
  const std::filesystem::path skripta = aldia_ / "skripta";
  {
    std::ofstream f{skripta};
    f << "#!" << interpretea.string() << "\n";
    ASSERT_TRUE(f.flush()) << skripta;
  }
  std::filesystem::permissions(skripta, std::filesystem::perms::owner_all);
  const exekutagarri_fitxategia skriptarena = exekutatzen_duena({skripta.string()});
  EXPECT_EQ(skriptarena, programarena) << skriptarena.bidea << " / " << programarena.bidea;
  EXPECT_FALSE(skriptarena.bera(skripta.string())) << skriptarena.bidea;
  // Where the kernel runs the program itself, two copies of it side by side
  // are two files, on one device.
  if (!programarena.bera(exekutagarria)) return;
  std::vector<exekutagarri_fitxategia> kopienak;
  for (const char* izena : {"kopia1", "kopia2"}) {
    const std::filesystem::path kopia = aldia_ / izena;
    std::filesystem::copy_file(exekutagarria, kopia);
    kopienak.push_back(exekutatzen_duena({kopia.string()}));
    EXPECT_TRUE(kopienak.back().bera(kopia.string())) << kopienak.back().bidea;
  }
  EXPECT_NE(kopienak[0], kopienak[1]) << kopienak[0].bidea << " / " << kopienak[1].bidea;
}

// Only where the checks build a dynamic copy of the program (CMakeLists.txt
// leaves it out elsewhere), linked for the same loader as this program.
TEST_F(ExekutatzenDuena, LotzailearenBidezLotzailea) {
  ASSERT_NE(dinamikoa, nullptr) << "this build has no dynamic copy of the program";
  const std::string programa_dinamikoa = dinamikoa != nullptr ? dinamikoa : "";
  const std::string lotzaile = lotzailea();
  ASSERT_FALSE(lotzaile.empty()) << "this test program has no dynamic loader";
  const exekutagarri_fitxategia duena = exekutatzen_duena({lotzaile, programa_dinamikoa});
  EXPECT_TRUE(duena.bera(lotzaile)) << duena.bidea;
  EXPECT_FALSE(duena.bera(programa_dinamikoa)) << duena.bidea;
}

// The close test's decision, where the build can vouch for it: a native
// build's program runs on the kernel itself, and a build that names an
// emulator runs it through that one. A cross build that names none runs it
// as the kernel can (natively, as i386 on x86-64, or through binfmt_misc),
// and vouches for nothing: CMakeLists.txt leaves this test out there.
TEST(EmulatzaileaExekuzioan, EraikuntzakEsatenDuena) {
  if (!emulatzailea.empty()) {
    EXPECT_TRUE(programa_exekutatzen_duena().bera(emulatzailea[0])) << programa_exekutatzen_duena().bidea;
  } else {
    ASSERT_FALSE(gurutzatua) << "a cross build that names no emulator";
    EXPECT_EQ(emulatzailea_exekuzioan(), "");
  }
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

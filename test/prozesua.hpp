#pragma once

// Runs a program as a child process with its standard streams wired to real
// files, pipes and devices, and collects what it wrote and how it ended.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zerrenda::proba {

// Where one of the child's output streams goes.
enum class hartzailea : std::uint8_t {
  fitxategia,        // a temporary file, read back afterwards
  hodia,             // a pipe, read to its end
  hodi_itxia,        // a pipe whose read end is closed before the child starts
  gailu_betea,       // /dev/full: every write fails with ENOSPC
  itxita,            // the descriptor is closed
  terminal_gordina,  // a pseudo-terminal in raw mode, read to its end
};

// Owns a stream and closes it when it goes. A type of its own rather than
// a pointer to fclose, whose attributes a template argument would drop.
struct korronte_itxitzailea {
  void operator()(std::FILE* korrontea) const noexcept { (void)std::fclose(korrontea); }
};
using korronte_jabea = std::unique_ptr<std::FILE, korronte_itxitzailea>;

struct agindua {
  explicit agindua(std::vector<std::string> argv) : argumentuak{std::move(argv)} {}

  std::vector<std::string> argumentuak;               // argv, from argv[0]
  std::optional<std::vector<std::string>> ingurunea;  // nullopt: inherited
  hartzailea irteera = hartzailea::fitxategia;        // stdout
  hartzailea errorea = hartzailea::fitxategia;        // stderr
  bool sigpipe_ezikusita = false;                     // child starts with SIGPIPE ignored, else default
  std::optional<std::size_t> fitxategi_muga;          // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
};

struct emaitza {
  std::string irteera;          // what reached stdout, when it was a file or a pipe
  std::string errorea;          // what reached stderr, when it was a file or a pipe
  std::optional<int> egoera;    // exit status, when the child exited
  std::optional<int> seinalea;  // the signal that ended it, otherwise
};

[[nodiscard]] emaitza abiarazi(const agindua& agindua);

// The whole content of a file, byte for byte.
[[nodiscard]] std::string fitxategia_irakurri(const std::string& bidea);

// Everything in a stream, from its start to its end; the stream is left at
// its end.
[[nodiscard]] std::string korrontea_irakurri(std::FILE* korrontea);

// Everything that can be read from a descriptor until end of file or an
// error (a pseudo-terminal whose other side has closed reports EIO).
[[nodiscard]] std::string deskriptorea_irakurri(int fd);

// The program under test as the first words of an argv: the built
// executable, preceded by the emulator that runs it when the build is for
// another architecture.
[[nodiscard]] std::vector<std::string> programa();

// A file that a process runs, as the kernel knows it: by its device and
// inode, which /proc/PID/exe leads to even where its path does not (a build
// root's chroot, outside which binfmt_misc opened its emulator).
struct exekutagarri_fitxategia {
  std::string bidea;  // as /proc/PID/exe names it, for messages
  dev_t gailua = 0;
  ino_t inodoa = 0;

  // Whether `beste_bidea` leads to this same file.
  [[nodiscard]] bool bera(std::string_view beste_bidea) const;
  [[nodiscard]] bool operator==(const exekutagarri_fitxategia& beste) const noexcept {
    return gailua == beste.gailua && inodoa == beste.inodoa;
  }
};

// GoogleTest prints one by its path and its device and inode.
inline void PrintTo(const exekutagarri_fitxategia& fitxategia, std::ostream* os) {
  *os << fitxategia.bidea << " (device " << fitxategia.gailua << ", inode " << fitxategia.inodoa << ")";
}

// The file that the kernel runs when `exekutatzekoa` (argv, from argv[0])
// starts, as /proc/PID/exe leads to it once the exec is done: the
// program's own, or the emulator's that runs it, whether the command names
// one or the kernel chose it (binfmt_misc, for another architecture's
// program). The program must write to stdout before it ends, as the
// program under test does: it is looked at while its first write waits.
[[nodiscard]] exekutagarri_fitxategia exekutatzen_duena(const std::vector<std::string>& exekutatzekoa);

// Whether a program of that name is on PATH.
[[nodiscard]] bool badago_bidean(const std::string& izena);

// Why strace cannot be used here ("strace is not installed", or it cannot
// trace), or empty when it can.
[[nodiscard]] std::string strace_eragozpena();

// Why no pseudo-terminal can be had here (a build root without /dev/pts,
// say), or empty when one can.
[[nodiscard]] std::string terminal_eragozpena();

// `exekutatzekoa` (argv, from argv[0]) run under strace with `aukerak`,
// quietly: strace tells nothing of its own on stderr but the trace, when
// `aukerak` send it there.
[[nodiscard]] agindua straceren_bidez(const std::vector<std::string>& aukerak,
                                      const std::vector<std::string>& exekutatzekoa);

// The calls of a strace trace, one a line, as "call(arguments) = result",
// without the padding strace puts before the result. Lines that are no
// finished call (a signal, an exit) are left out.
[[nodiscard]] std::vector<std::string> aztarnaren_deiak(const std::string& aztarna);

}  // namespace zerrenda::proba

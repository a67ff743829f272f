#include "prozesua.hpp"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "programa_hitzak.hpp"

namespace zerrenda::proba {

namespace {

[[noreturn]] void huts_egin(const std::string& zer) {
  throw std::runtime_error(zer + ": " + std::strerror(errno));
}

// The parent's side of one redirected stream.
class muturra {
 public:
  explicit muturra(hartzailea nora) : nora_{nora} {
    switch (nora) {
      case hartzailea::fitxategia:
        fitxategia_ = std::tmpfile();
        if (fitxategia_ == nullptr) huts_egin("tmpfile");
        umearena_ = fileno(fitxategia_);
        break;
      case hartzailea::hodia:
      case hartzailea::hodi_itxia: {
        int hodia[2];
        if (pipe2(hodia, O_CLOEXEC) != 0) huts_egin("pipe2");
        irakurtzekoa_ = hodia[0];
        umearena_ = hodia[1];
        if (nora == hartzailea::hodi_itxia) {
          close(irakurtzekoa_);
          irakurtzekoa_ = -1;
        }
        break;
      }
      case hartzailea::gailu_betea:
        umearena_ = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (umearena_ < 0) huts_egin("open /dev/full");
        break;
      case hartzailea::terminal_gordina:
        ireki_terminal_gordina();
        break;
      case hartzailea::itxita:
        break;
    }
  }
  muturra(const muturra&) = delete;
  muturra& operator=(const muturra&) = delete;
  ~muturra() {
    if (fitxategia_ != nullptr) (void)std::fclose(fitxategia_);
    if (irakurtzekoa_ >= 0) close(irakurtzekoa_);
    itxi_umearena();
  }

  // A pseudo-terminal in raw mode: what the child writes arrives unchanged,
  // so a carriage return in it could only come from the child.
  void ireki_terminal_gordina() {
    int nagusia = -1;
    int morroia = -1;
    if (openpty(&nagusia, &morroia, nullptr, nullptr, nullptr) != 0) huts_egin("openpty");
    irakurtzekoa_ = nagusia;
    umearena_ = morroia;
    termios ezarpenak{};
    if (tcgetattr(morroia, &ezarpenak) != 0) huts_egin("tcgetattr");
    cfmakeraw(&ezarpenak);
    if (tcsetattr(morroia, TCSANOW, &ezarpenak) != 0) huts_egin("tcsetattr");
    for (const int fd : {nagusia, morroia}) {
      if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) huts_egin("fcntl");
    }
  }

  // In the child, after fork: puts the stream on descriptor fd.
  void umean_ezarri(int fd) const noexcept {
    if (umearena_ < 0) {
      close(fd);
    } else {
      dup2(umearena_, fd);  // dup2 clears FD_CLOEXEC on the copy
    }
  }

  // In the parent, once the child runs: only the child holds the write end.
  void itxi_umearena() {
    if (umearena_ >= 0 && nora_ != hartzailea::fitxategia) close(umearena_);
    umearena_ = -1;
  }

  // A pipe must be drained while the child runs; a file is read once it ended.
  [[nodiscard]] bool hodia_da() const noexcept { return irakurtzekoa_ >= 0; }

  // Everything the child wrote.
  std::string irakurri() {
    if (irakurtzekoa_ >= 0) return deskriptorea_irakurri(irakurtzekoa_);
    if (fitxategia_ != nullptr) return korrontea_irakurri(fitxategia_);
    return {};
  }

 private:
  hartzailea nora_;
  std::FILE* fitxategia_ = nullptr;
  int umearena_ = -1;
  int irakurtzekoa_ = -1;
};

// The words of `katea` between the separators; none for an empty string.
std::vector<std::string> zatitu(std::string_view katea, char bereizlea) {
  std::vector<std::string> zatiak;
  while (!katea.empty()) {
    const auto bukaera = std::min(katea.find(bereizlea), katea.size());
    zatiak.emplace_back(katea.substr(0, bukaera));
    katea.remove_prefix(std::min(bukaera + 1, katea.size()));
  }
  return zatiak;
}

std::vector<char*> c_zerrenda(std::vector<std::string>& katak) {
  std::vector<char*> zerrenda;
  zerrenda.reserve(katak.size() + 1);
  std::transform(katak.begin(), katak.end(), std::back_inserter(zerrenda),
                 // Not const: execve takes char*, which only a mutable string's data() gives.
                 // cppcheck-suppress constParameterReference
                 [](std::string& kata) { return kata.data(); });
  zerrenda.push_back(nullptr);
  return zerrenda;
}

}  // namespace

emaitza abiarazi(const agindua& agindua) {
  std::vector<std::string> argumentuak = agindua.argumentuak;
  std::vector<char*> argv = c_zerrenda(argumentuak);
  std::vector<std::string> ingurunea = agindua.ingurunea.value_or(std::vector<std::string>{});
  std::vector<char*> envp = c_zerrenda(ingurunea);

  muturra irteera{agindua.irteera};
  muturra errorea{agindua.errorea};
  const int sarrera = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (sarrera < 0) huts_egin("open /dev/null");

  const pid_t umea = fork();
  if (umea < 0) huts_egin("fork");
  if (umea == 0) {
    dup2(sarrera, 0);
    irteera.umean_ezarri(1);
    errorea.umean_ezarri(2);
    (void)signal(SIGPIPE, agindua.sigpipe_ezikusita ? SIG_IGN : SIG_DFL);
    if (agindua.fitxategi_muga) {
      // Past the limit a write is cut short or fails with EFBIG, instead of
      // the process being killed by SIGXFSZ.
      (void)signal(SIGXFSZ, SIG_IGN);
      const rlimit muga{*agindua.fitxategi_muga, *agindua.fitxategi_muga};
      if (setrlimit(RLIMIT_FSIZE, &muga) != 0) _exit(126);
    }
    if (agindua.ingurunea) {
      execve(argv[0], argv.data(), envp.data());
    } else {
      execvp(argv[0], argv.data());
    }
    _exit(127);
  }
  close(sarrera);
  irteera.itxi_umearena();
  errorea.itxi_umearena();

  emaitza emaitza;
  if (irteera.hodia_da()) emaitza.irteera = irteera.irakurri();
  if (errorea.hodia_da()) emaitza.errorea = errorea.irakurri();
  int egoera = 0;
  while (waitpid(umea, &egoera, 0) < 0) {
    if (errno != EINTR) huts_egin("waitpid");
  }
  if (!irteera.hodia_da()) emaitza.irteera = irteera.irakurri();
  if (!errorea.hodia_da()) emaitza.errorea = errorea.irakurri();
  if (WIFEXITED(egoera)) emaitza.egoera = WEXITSTATUS(egoera);
  if (WIFSIGNALED(egoera)) emaitza.seinalea = WTERMSIG(egoera);
  return emaitza;
}

std::string fitxategia_irakurri(const std::string& bidea) {
  std::FILE* fitxategia = std::fopen(bidea.c_str(), "rb");
  if (fitxategia == nullptr) huts_egin("fopen " + bidea);
  std::string edukia = korrontea_irakurri(fitxategia);
  (void)std::fclose(fitxategia);
  return edukia;
}

std::string korrontea_irakurri(std::FILE* korrontea) {
  if (std::fseek(korrontea, 0, SEEK_SET) != 0) huts_egin("fseek");
  std::string edukia;
  char zatia[4096];
  std::size_t n;
  while ((n = std::fread(zatia, 1, sizeof zatia, korrontea)) > 0) edukia.append(zatia, n);
  return edukia;
}

std::string deskriptorea_irakurri(int fd) {
  std::string edukia;
  char zatia[4096];
  ssize_t n;
  while ((n = read(fd, zatia, sizeof zatia)) > 0) edukia.append(zatia, static_cast<std::size_t>(n));
  return edukia;
}

std::vector<std::string> programa() {
  std::vector<std::string> hitzak{emulatzailea.begin(), emulatzailea.end()};
  hitzak.emplace_back(exekutagarria);
  return hitzak;
}

bool exekutagarri_fitxategia::bera(std::string_view beste_bidea) const {
  struct stat beste = {};
  return stat(std::string{beste_bidea}.c_str(), &beste) == 0 && beste.st_dev == gailua &&
         beste.st_ino == inodoa;
}

exekutagarri_fitxategia exekutatzen_duena(const std::vector<std::string>& exekutatzekoa) {
  // stdout is a pipe filled to the brim before the child starts, so that
  // its first write waits until the pipe is read; a second pipe, which the
  // exec closes, tells that the new image is in place. Nothing is timed.
  int irteera[2];
  int exec_hodia[2];
  if (pipe2(irteera, O_CLOEXEC) != 0 || pipe2(exec_hodia, O_CLOEXEC) != 0) huts_egin("pipe2");
  // O_NONBLOCK belongs to the pipe's end, which the child shares: it is on
  // only while the pipe is filled.
  if (fcntl(irteera[1], F_SETFL, O_NONBLOCK) != 0) huts_egin("fcntl");
  const char zeroak[4096]{};
  for (const std::size_t zatia : {sizeof zeroak, std::size_t{1}}) {
    while (write(irteera[1], zeroak, zatia) > 0) {
    }
    if (errno != EAGAIN) huts_egin("write to the pipe");
  }
  if (fcntl(irteera[1], F_SETFL, 0) != 0) huts_egin("fcntl");

  std::vector<std::string> argumentuak = exekutatzekoa;
  std::vector<char*> argv = c_zerrenda(argumentuak);
  const pid_t umea = fork();
  if (umea < 0) huts_egin("fork");
  if (umea == 0) {
    dup2(irteera[1], 1);
    execvp(argv[0], argv.data());
    const int errorea = errno;
    if (write(exec_hodia[1], &errorea, sizeof errorea) < 0) _exit(126);
    _exit(127);
  }
  close(irteera[1]);
  close(exec_hodia[1]);
  int exec_errorea = 0;
  const ssize_t irakurria = read(exec_hodia[0], &exec_errorea, sizeof exec_errorea);
  close(exec_hodia[0]);
  exekutagarri_fitxategia duena;
  std::string arazoa;
  if (irakurria > 0) {
    arazoa = std::string{"cannot run "} + argv[0] + ": " + std::strerror(exec_errorea);
  } else {
    const std::string esteka = "/proc/" + std::to_string(umea) + "/exe";
    std::error_code ec;
    duena.bidea = std::filesystem::read_symlink(esteka, ec).string();
    struct stat egoera_fitxategia = {};
    if (ec || stat(esteka.c_str(), &egoera_fitxategia) != 0) {
      arazoa = esteka + " of " + argv[0] + ": " + (ec ? ec.message() : std::strerror(errno));
    }
    duena.gailua = egoera_fitxategia.st_dev;
    duena.inodoa = egoera_fitxategia.st_ino;
  }
  (void)deskriptorea_irakurri(irteera[0]);
  close(irteera[0]);
  int egoera = 0;
  while (waitpid(umea, &egoera, 0) < 0 && errno == EINTR) {
  }
  if (!arazoa.empty()) throw std::runtime_error(arazoa);
  return duena;
}

bool badago_bidean(const std::string& izena) {
  const char* bidea = std::getenv("PATH");
  const std::vector<std::string> karpetak = zatitu(bidea != nullptr ? bidea : "", ':');
  return std::any_of(karpetak.begin(), karpetak.end(), [&izena](std::string karpeta) {
    if (karpeta.empty()) return false;
    karpeta.append("/").append(izena);
    return access(karpeta.c_str(), X_OK) == 0;
  });
}

agindua straceren_bidez(const std::vector<std::string>& aukerak,
                        const std::vector<std::string>& exekutatzekoa) {
  agindua a{{"strace", "-qq"}};
  a.argumentuak.insert(a.argumentuak.end(), aukerak.begin(), aukerak.end());
  a.argumentuak.insert(a.argumentuak.end(), exekutatzekoa.begin(), exekutatzekoa.end());
  return a;
}

namespace {

// A finished call's line of a trace: "CALL(ARGUMENTS)", the padding strace
// puts before the result (one white-space character or more), "= RESULT".
// The arguments may hold ") = " themselves (a string written), and the
// result ")" ("-1 EPIPE (Broken pipe)"): the call ends at the last ')' that
// the padding and "= " follow. Any other line is none.
std::optional<std::string> aztarnaren_deia(std::string_view lerroa) {
  constexpr std::string_view betegarria = " \t\n\v\f\r";
  for (std::size_t itxiera = lerroa.rfind(')'); itxiera != std::string_view::npos;
       itxiera = itxiera == 0 ? std::string_view::npos : lerroa.rfind(')', itxiera - 1)) {
    const std::size_t emaitza = lerroa.find_first_not_of(betegarria, itxiera + 1);
    if (emaitza != std::string_view::npos && emaitza > itxiera + 1 && lerroa.substr(emaitza, 2) == "= ") {
      return std::string{lerroa.substr(0, itxiera + 1)}.append(" = ").append(lerroa.substr(emaitza + 2));
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> aztarnaren_deiak(const std::string& aztarna) {
  std::vector<std::string> deiak;
  std::istringstream lerroak{aztarna};
  std::string testua;
  while (std::getline(lerroak, testua)) {
    if (std::optional<std::string> deia = aztarnaren_deia(testua)) deiak.push_back(std::move(*deia));
  }
  return deiak;
}

std::string strace_eragozpena() {
  if (!badago_bidean("strace")) return "strace is not installed";
  // In a container without ptrace, strace is there but cannot trace.
  if (abiarazi(straceren_bidez({"-o", "/dev/null"}, {"true"})).egoera != 0) return "strace cannot trace here";
  return {};
}

std::string terminal_eragozpena() {
  int nagusia = -1;
  int morroia = -1;
  if (openpty(&nagusia, &morroia, nullptr, nullptr, nullptr) != 0) {
    return std::string{"no pseudo-terminal can be opened here (openpty: "} + std::strerror(errno) + ")";
  }
  (void)close(nagusia);
  (void)close(morroia);
  return {};
}

}  // namespace zerrenda::proba

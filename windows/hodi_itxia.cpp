// hodi_itxia PROGRAM: runs PROGRAM with its standard output on a Windows
// pipe, made by CreatePipe, whose read end is closed before PROGRAM starts,
// as a Windows parent leaves it when it stops reading. PROGRAM's standard
// error goes to a second pipe, read to its end and handed on byte for byte
// to this program's standard output; PROGRAM's exit code becomes this
// program's. When this program itself fails, it says so on its standard
// error, with the system error, and exits with 125.

#include <windows.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr int berezko_hutsegitea = 125;

void idatzi(HANDLE helburua, std::string_view zatia) {
  while (!zatia.empty()) {
    DWORD idatzita = 0;
    if (WriteFile(helburua, zatia.data(), static_cast<DWORD>(zatia.size()), &idatzita, nullptr) == 0) {
      return;
    }
    zatia.remove_prefix(idatzita);
  }
}

// Names the call that failed and the system error it left, and ends the run.
[[noreturn]] void huts_egin(std::string_view deia) {
  const DWORD kodea = GetLastError();
  std::array<char, 16> zenbakia{};
  const auto [amaiera, errorea] = std::to_chars(zenbakia.begin(), zenbakia.end(), kodea);
  std::string mezua{"hodi_itxia: "};
  mezua += deia;
  mezua += " failed, system error ";
  mezua.append(zenbakia.begin(), errorea == std::errc{} ? amaiera : zenbakia.begin());
  mezua += '\n';
  idatzi(GetStdHandle(STD_ERROR_HANDLE), mezua);
  ExitProcess(berezko_hutsegitea);
}

struct hodia {
  HANDLE irakurlea = nullptr;
  HANDLE idazlea = nullptr;
};

// A pipe whose write end the child inherits and whose read end it does not.
hodia hodia_sortu() {
  SECURITY_ATTRIBUTES heredagarria{};
  heredagarria.nLength = sizeof heredagarria;
  heredagarria.bInheritHandle = TRUE;
  hodia berria;
  if (CreatePipe(&berria.irakurlea, &berria.idazlea, &heredagarria, 0) == 0) huts_egin("CreatePipe");
  if (SetHandleInformation(berria.irakurlea, HANDLE_FLAG_INHERIT, 0) == 0) huts_egin("SetHandleInformation");
  return berria;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    idatzi(GetStdHandle(STD_ERROR_HANDLE), "usage: hodi_itxia PROGRAM\n");
    return berezko_hutsegitea;
  }
  const std::string programa{argv[1]};

  const hodia irteera = hodia_sortu();
  // Closed before the child starts: the first write it makes finds no reader.
  CloseHandle(irteera.irakurlea);
  const hodia errorea = hodia_sortu();

  STARTUPINFOA hasiera{};
  hasiera.cb = sizeof hasiera;
  hasiera.dwFlags = STARTF_USESTDHANDLES;
  hasiera.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  hasiera.hStdOutput = irteera.idazlea;
  hasiera.hStdError = errorea.idazlea;
  std::string agindu_lerroa = '"' + programa + '"';
  PROCESS_INFORMATION prozesua{};
  if (CreateProcessA(programa.c_str(), agindu_lerroa.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &hasiera, &prozesua) == 0) {
    huts_egin("CreateProcess");
  }
  // Only the child holds the write ends now: its end is the stderr pipe's.
  CloseHandle(irteera.idazlea);
  CloseHandle(errorea.idazlea);
  CloseHandle(prozesua.hThread);

  const HANDLE gurea = GetStdHandle(STD_OUTPUT_HANDLE);
  std::array<char, 4096> bufferra{};
  for (;;) {
    DWORD irakurrita = 0;
    if (ReadFile(errorea.irakurlea, bufferra.data(), static_cast<DWORD>(bufferra.size()), &irakurrita,
                 nullptr) == 0) {
      // The pipe's end, once the child has closed its write end.
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      huts_egin("ReadFile");
    }
    idatzi(gurea, std::string_view{bufferra.data(), irakurrita});
  }

  if (WaitForSingleObject(prozesua.hProcess, INFINITE) != WAIT_OBJECT_0) huts_egin("WaitForSingleObject");
  DWORD kodea = 0;
  if (GetExitCodeProcess(prozesua.hProcess, &kodea) == 0) huts_egin("GetExitCodeProcess");
  return static_cast<int>(kodea);
}

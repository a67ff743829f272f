// baliabideak bertsioa PROGRAM | baliabideak manifestua PROGRAM: writes to
// standard output what PROGRAM's resources say, read through the calls
// that Explorer and the loader use.
//   bertsioa    its version resource, one line each: FILEVERSION and
//               PRODUCTVERSION as four numbers, FILETYPE, the Translation
//               (language and code page, in hex), then NAME=VALUE for each
//               of the strings a version resource usually holds that the
//               Translation's block has, in alphabetical order;
//   manifestua  its application manifest, resource 1 of type RT_MANIFEST,
//               byte for byte.
// When PROGRAM lacks one, or a call fails, this program says so on its
// standard error, with the system error, and exits with 125.

#include <windows.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int berezko_hutsegitea = 125;
constexpr DWORD sinadura = 0xFEEF04BD;  // VS_FIXEDFILEINFO's dwSignature

void idatzi(HANDLE helburua, std::string_view zatia) {
  while (!zatia.empty()) {
    DWORD idatzita = 0;
    if (WriteFile(helburua, zatia.data(), static_cast<DWORD>(zatia.size()), &idatzita, nullptr) == 0) {
      return;
    }
    zatia.remove_prefix(idatzita);
  }
}

// A number in the given base, padded with zeros to the given width.
std::string zenbakia(std::uint32_t balioa, int oinarria = 10, std::size_t zabalera = 0) {
  std::array<char, 16> zifrak{};
  const auto [amaiera, errorea] = std::to_chars(zifrak.begin(), zifrak.end(), balioa, oinarria);
  std::string testua(zifrak.begin(), errorea == std::errc{} ? amaiera : zifrak.begin());
  if (testua.size() < zabalera) testua.insert(0, zabalera - testua.size(), '0');
  return testua;
}

// Names the call that failed and the system error it left, and ends the run.
[[noreturn]] void huts_egin(std::string_view deia) {
  const DWORD kodea = GetLastError();
  std::string mezua{"baliabideak: "};
  mezua += deia;
  mezua += " failed, system error ";
  mezua += zenbakia(kodea);
  mezua += '\n';
  idatzi(GetStdHandle(STD_ERROR_HANDLE), mezua);
  ExitProcess(berezko_hutsegitea);
}

// A version as Windows keeps it, two 16-bit numbers in each of two words.
std::string bertsio_zenbakiak(DWORD goikoa, DWORD behekoa) {
  return zenbakia(HIWORD(goikoa)) + '.' + zenbakia(LOWORD(goikoa)) + '.' + zenbakia(HIWORD(behekoa)) + '.' +
         zenbakia(LOWORD(behekoa));
}

void bertsioa(const std::string& programa) {
  DWORD heldulekua = 0;
  const DWORD tamaina = GetFileVersionInfoSizeA(programa.c_str(), &heldulekua);
  if (tamaina == 0) huts_egin("GetFileVersionInfoSize (no version resource?)");
  std::vector<char> datuak(tamaina);
  if (GetFileVersionInfoA(programa.c_str(), 0, tamaina, datuak.data()) == 0) huts_egin("GetFileVersionInfo");

  void* balioa = nullptr;
  UINT luzera = 0;
  if (VerQueryValueA(datuak.data(), "\\", &balioa, &luzera) == 0 || luzera < sizeof(VS_FIXEDFILEINFO)) {
    huts_egin("VerQueryValue of the fixed part");
  }
  const auto* finkoa = static_cast<const VS_FIXEDFILEINFO*>(balioa);
  if (finkoa->dwSignature != sinadura) huts_egin("VS_FIXEDFILEINFO's signature check");
  std::string irteera = "FILEVERSION " + bertsio_zenbakiak(finkoa->dwFileVersionMS, finkoa->dwFileVersionLS) +
                        "\nPRODUCTVERSION " +
                        bertsio_zenbakiak(finkoa->dwProductVersionMS, finkoa->dwProductVersionLS) +
                        "\nFILETYPE " + zenbakia(finkoa->dwFileType) + '\n';

  if (VerQueryValueA(datuak.data(), "\\VarFileInfo\\Translation", &balioa, &luzera) == 0 ||
      luzera < 2 * sizeof(WORD)) {
    huts_egin("VerQueryValue of the Translation");
  }
  const auto* itzulpena = static_cast<const WORD*>(balioa);
  const std::string blokea = zenbakia(itzulpena[0], 16, 4) + zenbakia(itzulpena[1], 16, 4);
  irteera += "Translation " + blokea + '\n';

  constexpr std::array izenak{"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                              "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};
  for (const std::string_view izena : izenak) {
    std::string bidea = "\\StringFileInfo\\" + blokea + '\\';
    bidea += izena;
    if (VerQueryValueA(datuak.data(), bidea.c_str(), &balioa, &luzera) == 0 || luzera == 0) continue;
    // luzera counts the string's characters, with its terminating null
    // where the resource stores one.
    std::string_view katea{static_cast<const char*>(balioa), luzera};
    while (!katea.empty() && katea.back() == '\0') katea.remove_suffix(1);
    irteera += izena;
    irteera += '=';
    irteera += katea;
    irteera += '\n';
  }
  idatzi(GetStdHandle(STD_OUTPUT_HANDLE), irteera);
}

void manifestua(const std::string& programa) {
  // As data: none of PROGRAM's code runs, and nothing of it is resolved.
  const HMODULE modulua =
      LoadLibraryExA(programa.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (modulua == nullptr) huts_egin("LoadLibraryEx");
  // Both names are numbers that <windows.h> makes into pointers, as
  // resource names are passed: 1 and RT_MANIFEST, 24.
  const HRSRC baliabidea = FindResourceA(modulua, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  if (baliabidea == nullptr) huts_egin("FindResource of manifest 1 (no manifest?)");
  const DWORD tamaina = SizeofResource(modulua, baliabidea);
  const HGLOBAL kargatua = LoadResource(modulua, baliabidea);
  const void* edukia = kargatua == nullptr ? nullptr : LockResource(kargatua);
  if (edukia == nullptr || tamaina == 0) huts_egin("LoadResource of the manifest");
  idatzi(GetStdHandle(STD_OUTPUT_HANDLE), std::string_view{static_cast<const char*>(edukia), tamaina});
  FreeLibrary(modulua);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view erabilera = "usage: baliabideak bertsioa|manifestua PROGRAM\n";
  if (argc != 3) {
    idatzi(GetStdHandle(STD_ERROR_HANDLE), erabilera);
    return berezko_hutsegitea;
  }
  const std::string_view zer{argv[1]};
  const std::string programa{argv[2]};
  if (zer == "bertsioa") {
    bertsioa(programa);
  } else if (zer == "manifestua") {
    manifestua(programa);
  } else {
    idatzi(GetStdHandle(STD_ERROR_HANDLE), erabilera);
    return berezko_hutsegitea;
  }
  return 0;
}

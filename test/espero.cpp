/*
 * Builds the texts the tests compare against: the recorded output, a report put together from a
 * name and a text, and a location found by searching the program's source at each call, so it
 * follows edits there.
 */
#include "espero.hpp"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "prozesua.hpp"

namespace zerrenda::proba {

std::string espero_irteera() { return fitxategia_irakurri(ZERRENDA_DATUAK "/irteera.txt"); }

std::string espero_txostena(std::string_view izena, std::string_view testua) {
  std::string txostena{"\nraised "};
  txostena.append(izena);
  if (!testua.empty()) txostena.append(" : ").append(testua);
  return txostena.append("\n");
}

std::string irteera_txostena(std::string_view testua) { return espero_txostena("irteera_akatsa", testua); }

std::string lerro_amaieraren_kokapena() {
  const std::string izena = "testu_irteera.cpp";
  // The code line itself, whole but for its indent: a comment or another
  // statement that names the macro is not it.
  constexpr std::string_view jaurtiketa = "throw irteera_akatsa::kokapenetik(ZERRENDA_KOKAPENA);";
  std::istringstream iturburua{fitxategia_irakurri(ZERRENDA_ITURBURUAK "/src/" + izena)};
  std::string kokapena;
  std::string lerroa;
  for (int zenbakia = 1; std::getline(iturburua, lerroa); ++zenbakia) {
    // A blank line gives npos, and substr would throw on it; the clamp to the size makes it an
    // empty view, which never matches.
    if (std::string_view{lerroa}.substr(std::min(lerroa.find_first_not_of(' '), lerroa.size())) != jaurtiketa)
      continue;
    if (!kokapena.empty()) throw std::runtime_error(izena + " raises a location on more than one line");
    kokapena = izena + ":" + std::to_string(zenbakia);
  }
  // An empty location would otherwise turn the expected report into one without " : ".
  if (kokapena.empty()) throw std::runtime_error(izena + " raises no location");
  return kokapena;
}

}  // namespace zerrenda::proba

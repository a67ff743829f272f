#include "espero.hpp"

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

}  // namespace zerrenda::proba

#include "exekuzioa.hpp"

#include <algorithm>
#include <iterator>

#include "akatsak.hpp"

namespace zerrenda {

std::exception_ptr exekutatu(void (*prozedura)(), testu_irteera& irteera) noexcept {
  std::exception_ptr hutsegitea;
  try {
    prozedura();
  } catch (...) {
    hutsegitea = std::current_exception();
  }
  try {
    irteera.osatu_lerro_irekia();
  } catch (...) {
    if (!hutsegitea) {
      hutsegitea = std::current_exception();
    }
  }
  return hutsegitea;
}

txostena::txostena(const std::exception_ptr& hutsegitea) noexcept {
  try {
    std::rethrow_exception(hutsegitea);
  } catch (const akatsa& akatsa) {
    eraiki(akatsa.izena(), akatsa.what());
  } catch (const std::exception& salbuespena) {
    eraiki("salbuespena", salbuespena.what());
  } catch (...) {
    eraiki("salbuespen_ezezaguna", {});
  }
}

void txostena::eraiki(std::string_view izena, std::string_view testua) noexcept {
  eranstu("\nraised ");
  eranstu(izena);
  if (!testua.empty()) {
    eranstu(" : ");
    eranstu(testua);
  }
  bufferra_[luzera_++] = '\n';  // eranstu always leaves this byte free
}

void txostena::eranstu(std::string_view zatia) noexcept {
  const auto luzera = std::min(zatia.size(), bufferra_.size() - 1 - luzera_);
  std::copy_n(zatia.begin(), luzera, std::next(bufferra_.begin(), static_cast<std::ptrdiff_t>(luzera_)));
  luzera_ += luzera;
}

void salatu(const std::exception_ptr& hutsegitea, std::FILE* korrontea) noexcept {
  const txostena txosten{hutsegitea};
  const std::string_view edukia = txosten.edukia();
  (void)std::fwrite(edukia.data(), 1, edukia.size(), korrontea);
}

}  // namespace zerrenda

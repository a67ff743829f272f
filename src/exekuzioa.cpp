/*
 * Turns whatever a run raises into one std::exception_ptr, and that into a bounded text written
 * with a single fwrite. exekutatu passes the same pointer through its three steps, so their order
 * decides which failure is kept. salatu builds a txostena on its own stack and writes what it
 * holds.
 */
#include "exekuzioa.hpp"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "akatsak.hpp"

namespace zerrenda {

namespace {

// Runs one step of the run. What it raises is kept unless an earlier step
// failed already: the first failure is the one that ended the run.
template <typename Urratsa>
void urratsa_egin(Urratsa urratsa, std::exception_ptr& hutsegitea) noexcept {
  try {
    urratsa();
  } catch (...) {
    if (!hutsegitea) {
      hutsegitea = std::current_exception();
    }
  }
}

}  // namespace

std::exception_ptr exekutatu(void (*prozedura)(), testu_irteera& irteera) noexcept {
  std::exception_ptr hutsegitea;
  urratsa_egin(prozedura, hutsegitea);
  // Has to come before itxi, which sets the stream pointer to null: a line end written after it
  // would have no stream.
  urratsa_egin([&irteera] { irteera.osatu_lerro_irekia(); }, hutsegitea);
  urratsa_egin([&irteera] { irteera.itxi(); }, hutsegitea);
  return hutsegitea;
}

txostena::txostena(const std::exception_ptr& hutsegitea) noexcept {
  assert(hutsegitea);
  try {
    // The akatsa handler stands before that of its base std::exception, which would otherwise
    // match first and lose izena().
    std::rethrow_exception(hutsegitea);
  } catch (const akatsa& programarena) {
    eraiki(programarena.izena(), programarena.what());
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
  // The 1 keeps room for the closing line end: with luzera_ at 250, a piece of 10 bytes is cut to
  // 256 - 1 - 250 = 5, and later pieces to 0.
  const auto luzera = std::min(zatia.size(), bufferra_.size() - 1 - luzera_);
  std::copy_n(zatia.begin(), luzera, std::next(bufferra_.begin(), static_cast<std::ptrdiff_t>(luzera_)));
  luzera_ += luzera;
}

void salatu(const std::exception_ptr& hutsegitea, std::FILE* korrontea) noexcept {
  const txostena hutsegitearena{hutsegitea};
  const std::string_view edukia = hutsegitearena.edukia();
  (void)std::fwrite(edukia.data(), 1, edukia.size(), korrontea);
}

}  // namespace zerrenda

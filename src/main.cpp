// Start-up, shutdown, the failure report and the exit status.
//
// The run: stdout unbuffered, so that each piece of output reaches the
// device by its own write; the main procedure; then the end-of-run work,
// which completes the open line. A failure anywhere is reported once, on
// stderr, and the run exits with status 1. A run whose output did not all
// go through never exits 0.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "akatsak.hpp"
#include "erakutsi_zerrenda.hpp"
#include "testu_irteera.hpp"

namespace {

// Runs the main procedure and then the end-of-run work, each exactly once.
// Returns the failure that ended the run, or null. When the end-of-run work
// fails after an earlier failure, the earlier one is kept: it is the one that
// ended the run.
std::exception_ptr exekutatu() noexcept {
  std::exception_ptr hutsegitea;
  try {
    zerrenda::erakutsi_zerrenda();
  } catch (...) {
    hutsegitea = std::current_exception();
  }
  try {
    zerrenda::irteera_estandarra().osatu_lerro_irekia();
  } catch (...) {
    if (!hutsegitea) {
      hutsegitea = std::current_exception();
    }
  }
  return hutsegitea;
}

// The report, built in a fixed buffer so that reporting never allocates:
// a text too long for it is cut, but the closing line end always has room.
class txosten_lerroa {
 public:
  void eranstu(std::string_view zatia) noexcept {
    const auto luzera = std::min(zatia.size(), bufferra_.size() - 1 - luzera_);
    std::copy_n(zatia.begin(), luzera, bufferra_.begin() + static_cast<std::ptrdiff_t>(luzera_));
    luzera_ += luzera;
  }

  [[nodiscard]] std::string_view amaitu() noexcept {
    bufferra_[luzera_++] = '\n';  // eranstu always leaves this byte free
    return {bufferra_.data(), luzera_};
  }

 private:
  std::array<char, 256> bufferra_{};
  std::size_t luzera_ = 0;
};

// "\nraised NAME : TEXT\n", or "\nraised NAME\n" when there is no text, in
// one write so that it reaches stderr whole. A refused report changes
// nothing: the status is 1 all the same.
void idatzi_txostena(std::string_view izena, std::string_view testua) noexcept {
  txosten_lerroa txostena;
  txostena.eranstu("\nraised ");
  txostena.eranstu(izena);
  if (!testua.empty()) {
    txostena.eranstu(" : ");
    txostena.eranstu(testua);
  }
  const std::string_view edukia = txostena.amaitu();
  (void)std::fwrite(edukia.data(), 1, edukia.size(), stderr);
}

// Reports the failure on stderr by what it is.
void salatu(const std::exception_ptr& hutsegitea) noexcept {
  // Set here rather than at start-up: a normal run never touches stderr.
  // Unbuffered mode needs no buffer, so this cannot fail.
  (void)std::setvbuf(stderr, nullptr, _IONBF, 0);
  try {
    std::rethrow_exception(hutsegitea);
  } catch (const zerrenda::akatsa& akatsa) {
    idatzi_txostena(akatsa.izena(), akatsa.what());
  } catch (const std::exception& salbuespena) {
    idatzi_txostena("salbuespena", salbuespena.what());
  } catch (...) {
    idatzi_txostena("salbuespen_ezezaguna", {});
  }
}

}  // namespace

int main() {
  // Unbuffered: each piece of output reaches the device by its own write.
  // That mode needs no buffer, so setvbuf cannot fail here.
  (void)std::setvbuf(stdout, nullptr, _IONBF, 0);

  const std::exception_ptr hutsegitea = exekutatu();
  if (!hutsegitea) {
    return EXIT_SUCCESS;
  }
  salatu(hutsegitea);
  return EXIT_FAILURE;
}

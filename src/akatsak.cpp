#include "akatsak.hpp"

#include <algorithm>
#include <cstring>

namespace zerrenda {

akatsa::akatsa(std::string_view testua) noexcept {
  const auto luzera = std::min(testua.size(), testua_.size() - 1);
  std::copy_n(testua.begin(), luzera, testua_.begin());
}

const char* akatsa::what() const noexcept { return testua_.data(); }

irteera_akatsa irteera_akatsa::errno_batetik(int errno_balioa) noexcept {
  // One thread, and the text is copied at once: strerror is safe here.
  return irteera_akatsa{errno_balioa == 0 ? "" : std::strerror(errno_balioa)};
}

irteera_akatsa irteera_akatsa::kokapenetik(std::string_view kokapena) noexcept {
  return irteera_akatsa{kokapena};
}

std::string_view irteera_akatsa::izena() const noexcept { return "irteera_akatsa"; }

std::string_view gainezkatzea::izena() const noexcept { return "gainezkatzea"; }

}  // namespace zerrenda

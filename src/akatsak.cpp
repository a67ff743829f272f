#include "akatsak.hpp"

#include <cstring>

namespace zerrenda {

irteera_akatsa irteera_akatsa::errno_batetik(int errno_balioa) noexcept { return {errno_balioa, nullptr}; }

irteera_akatsa irteera_akatsa::kokapenetik(const char* kokapena) noexcept { return {0, kokapena}; }

std::string_view irteera_akatsa::izena() const noexcept { return "irteera_akatsa"; }

const char* irteera_akatsa::what() const noexcept {
  if (kokapena_ != nullptr) return kokapena_;
  // One thread, and the report copies the text before anything else can
  // call strerror: its static buffer (for an unknown value) is safe here.
  return errno_balioa_ == 0 ? "" : std::strerror(errno_balioa_);
}

std::string_view gainezkatzea::izena() const noexcept { return "gainezkatzea"; }

const char* gainezkatzea::what() const noexcept { return testua_; }

}  // namespace zerrenda

#include "gailu_gidatua.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zerrenda::proba {

gailu_gidatua::gailu_gidatua(gidoia gidoia) : gidoia_{gidoia} {
  const cookie_io_functions_t funtzioak{nullptr, &gailu_gidatua::idatzi, nullptr, &gailu_gidatua::itxi};
  korrontea_ = fopencookie(this, "w", funtzioak);
  if (korrontea_ == nullptr) throw std::runtime_error(std::string{"fopencookie: "} + std::strerror(errno));
  // As stdout is in the program: each piece reaches the device by one call.
  if (std::setvbuf(korrontea_, nullptr, _IONBF, 0) != 0) throw std::runtime_error("setvbuf");
}

gailu_gidatua::~gailu_gidatua() {
  if (!itxita_) (void)std::fclose(korrontea_);
}

ssize_t gailu_gidatua::idatzi(void* gailua, const char* bytak, std::size_t zenbat) {
  auto& g = *static_cast<gailu_gidatua*>(gailua);
  g.deiak_.push_back(zenbat);
  const std::size_t hartua = std::min(zenbat, g.gidoia_.onartu);
  g.jasoa_.append(bytak, hartua);
  g.gidoia_.onartu -= hartua;
  if (hartua == zenbat) return static_cast<ssize_t>(hartua);

  // Refused, in whole or in part: as a kernel's write that takes what fits
  // and then fails on the rest. A cookie's write tells a failure by taking
  // fewer bytes than it was given, never by a negative count.
  if (--g.gidoia_.ukoak == 0) g.gidoia_.onartu = std::numeric_limits<std::size_t>::max();
  if (g.gidoia_.errno_balioa != 0) errno = g.gidoia_.errno_balioa;
  return static_cast<ssize_t>(hartua);
}

// fclose frees the stream whatever this returns: the device only records
// that it is gone, and fails as scripted.
int gailu_gidatua::itxi(void* gailua) {
  auto& g = *static_cast<gailu_gidatua*>(gailua);
  g.itxita_ = true;
  if (!g.gidoia_.itxiera_errnoa) return 0;
  if (*g.gidoia_.itxiera_errnoa != 0) errno = *g.gidoia_.itxiera_errnoa;
  return EOF;
}

}  // namespace zerrenda::proba

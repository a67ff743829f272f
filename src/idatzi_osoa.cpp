#include "idatzi_osoa.hpp"

#include "testu_irteera.hpp"

namespace zerrenda {

namespace {
// Eleven columns hold the longest 32-bit image, "-2147483648", so every
// value fills its field exactly and none is ever cut.
constexpr eremu_formatua hamartarra_11_zutabetan{11, 10};
}  // namespace

void idatzi_osoa(std::int32_t n) { irteera_estandarra().jarri_eremua<hamartarra_11_zutabetan>(n); }

}  // namespace zerrenda

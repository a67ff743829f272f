/*
 * Prints one integer through the shared stdout layer, its format a template argument.
 */
#include "idatzi_osoa.hpp"

#include "testu_irteera.hpp"

namespace zerrenda {

void idatzi_osoa(std::int32_t n) { irteera_estandarra().jarri_eremua<hamartarra_11_zutabetan>(n); }

}  // namespace zerrenda

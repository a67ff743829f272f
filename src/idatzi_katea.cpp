/*
 * Writes text and line end as two stdio calls, the second only if the first succeeds.
 */
#include "idatzi_katea.hpp"

#include "testu_irteera.hpp"

namespace zerrenda {

void idatzi_katea(std::string_view kat) {
  testu_irteera& irteera = irteera_estandarra();
  irteera.jarri_katea(kat);
  irteera.lerro_berria();
}

}  // namespace zerrenda

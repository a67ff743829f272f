#include "erakutsi_zerrenda.hpp"

#include <cstdint>
#include <string_view>

#include "aritmetika_egiaztatua.hpp"
#include "idatzi_katea.hpp"
#include "idatzi_osoa.hpp"

namespace zerrenda {

void erakutsi_zerrenda() {
  constexpr std::string_view izenburua = "Hauek dira lehenengo 20 zenbakien karratuak";
  constexpr std::int32_t zenbaki_kopurua = 20;

  // Two counts that go in step: `zenbakia`, the number squared, set before
  // the heading and grown after each square; `i`, the loop's own count of
  // its steps. Both grow by the checked addition, as every number the
  // program computes does, though neither can come near the 32-bit bound.
  std::int32_t zenbakia = 1;
  idatzi_katea(izenburua);
  for (std::int32_t i = 1; i <= zenbaki_kopurua; i = gehitu(i, 1)) {
    const std::int32_t karratua = biderkatu(zenbakia, zenbakia);
    idatzi_osoa(karratua);
    zenbakia = gehitu(zenbakia, 1);
  }
}

}  // namespace zerrenda

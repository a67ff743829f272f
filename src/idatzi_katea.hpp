#pragma once

#include <string_view>

namespace zerrenda {

// Writes kat to standard output, byte for byte, and ends the line.
void idatzi_katea(std::string_view kat);

}  // namespace zerrenda

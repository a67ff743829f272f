#pragma once

// The name GoogleTest gives each case of a parameterised table.

#include <string>

namespace zerrenda::proba {

// For a table whose rows carry an `izena`: the case is named by it, so that
// the test's name says which row failed.
inline constexpr auto izenaz = [](const auto& kasua) { return std::string{kasua.param.izena}; };

}  // namespace zerrenda::proba

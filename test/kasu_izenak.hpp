#pragma once

// The name GoogleTest gives each case of a parameterised table, and how it
// prints the case's row.

#include <concepts>
#include <ostream>
#include <string>

namespace zerrenda::proba {

// A table row that carries its case's name.
template <typename Kasua>
concept izendun_kasua = requires(const Kasua& kasua) {
  { kasua.izena } -> std::convertible_to<const char*>;
};

// GoogleTest prints such a row, in a failure or a test list, by its name
// rather than by its bytes. A table's file brings it in with
// `using proba::PrintTo;` in the namespace of its rows, where GoogleTest's
// lookup looks for it.
template <izendun_kasua Kasua>
void PrintTo(const Kasua& kasua, std::ostream* os) {
  *os << kasua.izena;
}

// For a table whose rows carry an `izena`: the case is named by it, so that
// the test's name says which row failed.
inline constexpr auto izenaz = [](const auto& kasua) { return std::string{kasua.param.izena}; };

}  // namespace zerrenda::proba

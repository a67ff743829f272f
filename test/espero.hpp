#pragma once

// What the tests expect of the program, each built in one place: the bytes
// of a normal run and the report of a failure.

#include <string>
#include <string_view>

namespace zerrenda::proba {

// The bytes a normal run writes, from test/data.
[[nodiscard]] std::string espero_irteera();

// The report of a failure named `izena`: "\nraised NAME : TEXT\n", or
// "\nraised NAME\n" when `testua` is empty.
[[nodiscard]] std::string espero_txostena(std::string_view izena, std::string_view testua);

// The report of a refused write whose text is `testua`.
[[nodiscard]] std::string irteera_txostena(std::string_view testua);

// The location a refused line end carries, "testu_irteera.cpp:LINE", with
// the line found in that source file: the one that raises the failure, the
// only line that is exactly that throw statement.
[[nodiscard]] std::string lerro_amaieraren_kokapena();

}  // namespace zerrenda::proba

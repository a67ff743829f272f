#pragma once

#include <cstdio>

namespace zerrenda {

// The errno value of a write to `korrontea` that has just failed. Called
// right after the failed call, before any other: it reads errno, and on
// Windows the system's last error, as that call left them.
//
// On POSIX systems it is errno. On Windows, the C runtime maps a write to a
// pipe whose reader has gone (ERROR_NO_DATA, and under wine
// ERROR_PIPE_NOT_CONNECTED as well) to EINVAL; such a write gives EPIPE
// instead, so that the report says "Broken pipe", as it does elsewhere.
// Windows has no SIGPIPE: the report is all a caller there gets.
[[nodiscard]] int idazketa_errnoa(std::FILE* korrontea) noexcept;

}  // namespace zerrenda

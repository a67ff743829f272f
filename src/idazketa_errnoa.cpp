#include "idazketa_errnoa.hpp"

#include <cerrno>
#include <cstdint>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#endif

namespace zerrenda {

#ifdef _WIN32

namespace {

// Whether the C runtime's EINVAL stands for a pipe whose reader is gone.
bool hodi_hautsia(std::FILE* korrontea, DWORD sistemaren_errorea) noexcept {
  if (sistemaren_errorea != ERROR_NO_DATA && sistemaren_errorea != ERROR_PIPE_NOT_CONNECTED) {
    return false;
  }
  const int fd = _fileno(korrontea);
  if (fd < 0) return false;
  const std::intptr_t heldulekua = _get_osfhandle(fd);
  if (heldulekua == -1) return false;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands a HANDLE out as an integer
  return GetFileType(reinterpret_cast<HANDLE>(heldulekua)) == FILE_TYPE_PIPE;
}

}  // namespace

int idazketa_errnoa(std::FILE* korrontea) noexcept {
  // Both first: any call after the failed write may change either.
  const int errno_balioa = errno;
  const DWORD sistemaren_errorea = GetLastError();
  if (errno_balioa == EINVAL && hodi_hautsia(korrontea, sistemaren_errorea)) return EPIPE;
  return errno_balioa;
}

#else

int idazketa_errnoa(std::FILE* /*korrontea*/) noexcept { return errno; }

#endif

}  // namespace zerrenda

// Start-up, the run and the exit status. A run whose output did not all go
// through never exits 0.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "erakutsi_zerrenda.hpp"
#include "exekuzioa.hpp"
#include "testu_irteera.hpp"

int main() {
  // Unbuffered: each piece of output goes to the device by a write call of
  // its own (or two, when the device takes only part of it and the C
  // library writes the rest). That mode needs no buffer, so setvbuf cannot
  // fail here.
  (void)std::setvbuf(stdout, nullptr, _IONBF, 0);

  const std::exception_ptr hutsegitea =
      zerrenda::exekutatu(zerrenda::erakutsi_zerrenda, zerrenda::irteera_estandarra());
  if (!hutsegitea) {
    return EXIT_SUCCESS;
  }
  // stderr starts unbuffered, but whoever started the program may have
  // changed that (stdbuf -eL, say): line buffering would send the report's
  // opening line end by a write of its own. Set here rather than at
  // start-up: a normal run never touches stderr.
  (void)std::setvbuf(stderr, nullptr, _IONBF, 0);
  zerrenda::salatu(hutsegitea, stderr);
  return EXIT_FAILURE;
}

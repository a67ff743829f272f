/* The floor: the program's 23 write(2) calls, with the same bytes, and
 * nothing else. No stdio, no formatting, no C++ runtime: what is left is
 * the kernel's work and the C library's start-up. */
#include <string.h>
#include <unistd.h>

static const char* const zatiak[] = {
    "Hauek dira lehenengo 20 zenbakien karratuak",
    "\n",
    "          1",
    "          4",
    "          9",
    "         16",
    "         25",
    "         36",
    "         49",
    "         64",
    "         81",
    "        100",
    "        121",
    "        144",
    "        169",
    "        196",
    "        225",
    "        256",
    "        289",
    "        324",
    "        361",
    "        400",
    "\n",
};

int main(void) {
  for (size_t i = 0; i < sizeof zatiak / sizeof zatiak[0]; ++i) {
    const size_t luzera = strlen(zatiak[i]);
    if (write(STDOUT_FILENO, zatiak[i], luzera) != (ssize_t)luzera) return 1;
  }
  return 0;
}

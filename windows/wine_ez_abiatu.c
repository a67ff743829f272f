/* wine_ez_abiatu.c, a host library preloaded into wine (LD_PRELOAD) that
 * makes wine itself fail to start, for real: before wine's main runs, it
 * maps the page at 0x7ffe0000, where wine must map its shared user data,
 * as a host library placed there at random would. Only wine64's process
 * is touched (its shell wrapper loads the library too), in each image it
 * executes (wine64 executes itself again, in the same process): each adds
 * its process id to ZERRENDA_ABIARAZPENAK, whose different ids count the
 * runs. The address is taken in the first process that finds no file
 * ZERRENDA_EZ_ABIATU, which it makes with its id (the first run fails, the
 * next starts), or always when that is "beti". When it is "beste", wine
 * fails another way, one it reports in the same form (an "err:" line alone,
 * as when a DLL cannot be loaded), which is not the failure to start that
 * may be run again. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

// Whether this process runs wine64, not its shell wrapper.
static int wine_da(void) {
  char bidea[4096];
  const ssize_t luzera = readlink("/proc/self/exe", bidea, sizeof bidea - 1);
  if (luzera < 0) return 0;
  bidea[luzera] = '\0';
  const char* izena = strrchr(bidea, '/');
  return strcmp(izena ? izena + 1 : bidea, "wine64") == 0;
}

// Adds this process's id as a line to FILE, opened with FLAG as well.
static void lerroa_gehitu(const char* fitxategia, int bandera) {
  const int fd = open(fitxategia, O_WRONLY | O_CREAT | bandera, 0600);
  if (fd < 0) return;
  char lerroa[32];
  const int luzera = snprintf(lerroa, sizeof lerroa, "%ld\n", (long)getpid());
  (void)!write(fd, lerroa, (size_t)luzera);
  close(fd);
}

// Whether FILE holds this process's id, as lerroa_gehitu wrote it.
static int gurea_da(const char* fitxategia) {
  FILE* f = fopen(fitxategia, "r");
  if (!f) return 0;
  long id = -1;
  const int irakurrita = fscanf(f, "%ld", &id);
  fclose(f);
  return irakurrita == 1 && id == (long)getpid();
}

__attribute__((constructor)) static void wine_ez_abiatu(void) {
  if (!wine_da()) return;
  const char* kontua = getenv("ZERRENDA_ABIARAZPENAK");
  if (kontua) lerroa_gehitu(kontua, O_APPEND);
  const char* noiz = getenv("ZERRENDA_EZ_ABIATU");
  if (!noiz) return;
  if (strcmp(noiz, "beste") == 0) {
    static const char lerroa[] = "err:module:import_dll Library zerrenda.dll not found\n";
    (void)!write(2, lerroa, sizeof lerroa - 1);
    _exit(1);
  }
  if (strcmp(noiz, "beti") != 0) {
    if (access(noiz, F_OK) != 0) lerroa_gehitu(noiz, O_EXCL);
    if (!gurea_da(noiz)) return;
  }
  mmap((void*)0x7ffe0000, 0x10000, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
}

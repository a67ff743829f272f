# Cross-compiling for another Linux architecture with one of Debian's cross
# compilers (g++-<triplet>), and running what is built under qemu-user. An
# architecture of the check matrix is named as .ci/taula.toml names it, and
# its triplet and emulator are read from there:
#
#   ZERRENDA_ARKITEKTURA=s390x cmake --workflow --preset cross
#
# Any other is given by its triplet and emulator:
#
#   cmake -S . -B build/cross-x --toolchain toolchains/gnu-cross.cmake \
#     -DZERRENDA_TRIPLETA=s390x-linux-gnu -DZERRENDA_QEMU=qemu-s390x-static
#
# The same file serves every architecture: the triplet names the compilers
# and the target's libraries, the emulator runs its executables.
set(ZERRENDA_ARKITEKTURA "" CACHE STRING "Debian architecture of .ci/taula.toml, e.g. s390x")
set(ZERRENDA_TRIPLETA "" CACHE STRING "GNU triplet of the target, e.g. s390x-linux-gnu")
set(ZERRENDA_QEMU "" CACHE STRING "qemu-user emulator for the target, e.g. qemu-s390x-static")
# CMake reads this file again for each of its compiler checks, in projects
# of their own: they need the settings too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZERRENDA_ARKITEKTURA ZERRENDA_TRIPLETA ZERRENDA_QEMU)
if(NOT ZERRENDA_ARKITEKTURA STREQUAL "" AND ZERRENDA_TRIPLETA STREQUAL "")
  # The table has one reader, .ci/taula.sh, which answers this question
  # too: "TRIPLET QEMU".
  execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../.ci/taula.sh" arch "${ZERRENDA_ARKITEKTURA}"
    OUTPUT_VARIABLE zerrenda_arkua ERROR_VARIABLE zerrenda_arku_errorea RESULT_VARIABLE zerrenda_arku_egoera
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT zerrenda_arku_egoera EQUAL 0 OR NOT zerrenda_arkua MATCHES "^([^ ]+) ([^ ]+)$")
    message(FATAL_ERROR "gnu-cross.cmake: no architecture '${ZERRENDA_ARKITEKTURA}' in .ci/taula.toml: "
      "${zerrenda_arku_errorea}")
  endif()
  set(ZERRENDA_TRIPLETA "${CMAKE_MATCH_1}" CACHE STRING "" FORCE)
  set(ZERRENDA_QEMU "${CMAKE_MATCH_2}" CACHE STRING "" FORCE)
endif()
if(ZERRENDA_TRIPLETA STREQUAL "")
  message(FATAL_ERROR "gnu-cross.cmake: set ZERRENDA_ARKITEKTURA, e.g. ZERRENDA_ARKITEKTURA=s390x, "
    "or ZERRENDA_TRIPLETA, e.g. -DZERRENDA_TRIPLETA=s390x-linux-gnu")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${ZERRENDA_TRIPLETA}")

set(CMAKE_C_COMPILER ${ZERRENDA_TRIPLETA}-gcc)
set(CMAKE_CXX_COMPILER ${ZERRENDA_TRIPLETA}-g++)

# The target's C library, libstdc++ and any package built for it live under
# /usr/<triplet>; the build machine's own stay out of reach.
set(zerrenda_sysroot /usr/${ZERRENDA_TRIPLETA})
set(CMAKE_FIND_ROOT_PATH ${zerrenda_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest, gtest_discover_tests and the tests that start the program run the
# target's executables through the emulator. It is kept as a full path: a
# test that starts the program in an empty environment has no PATH to
# search. -L points it at the target's dynamic loader and libraries, for an
# executable linked dynamically, as a build with this file alone (above)
# links the tests; the cross preset links every executable -static (its
# CMAKE_EXE_LINKER_FLAGS), so there none needs them.
# An emulator of "-" (or none) means that nothing here runs the target's
# programs: they are built, not run. A release later than Debian 13 names
# its emulators without "-static"; either name is taken.
if(NOT ZERRENDA_QEMU STREQUAL "" AND NOT ZERRENDA_QEMU STREQUAL "-")
  string(REGEX REPLACE "-static$" "" zerrenda_qemu_izen_laburra "${ZERRENDA_QEMU}")
  find_program(ZERRENDA_QEMU_BIDEA NAMES ${ZERRENDA_QEMU} ${zerrenda_qemu_izen_laburra} NO_CACHE)
  if(NOT ZERRENDA_QEMU_BIDEA)
    message(FATAL_ERROR "gnu-cross.cmake: ${ZERRENDA_QEMU} is not on PATH")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZERRENDA_QEMU_BIDEA} -L ${zerrenda_sysroot})
endif()

# Two faults of Debian's cross toolchains, each mended here, where it is
# the toolchain's to mend:
# - hppa: in a translation unit of more than some 256 KiB of code (such as
#   GoogleTest's gtest-all.cc), GCC reaches far calls through a long-call
#   sequence that expects a function descriptor; a -static link resolves
#   its R_PARISC_PLABEL32 to the plain code address, and the call jumps into
#   data. With a section a function, each call is the linker's to reach.
# - alpha: binutils 2.40 relaxes the GOT load of __ehdr_start, through
#   which glibc 2.36's static start-up finds the program headers, into a
#   load of 0; no TLS segment is then found, and every static program dies
#   before main. Without relaxation the load stays. (The option goes with
#   the compiler's flags, which every link is given too: the cross preset
#   sets the linker's flags itself.)
if(ZERRENDA_TRIPLETA MATCHES "^hppa")
  set(zerrenda_toolchain_aukerak "-ffunction-sections")
elseif(ZERRENDA_TRIPLETA MATCHES "^alpha")
  set(zerrenda_toolchain_aukerak "-Wl,--no-relax")
endif()
if(DEFINED zerrenda_toolchain_aukerak)
  string(APPEND CMAKE_C_FLAGS_INIT " ${zerrenda_toolchain_aukerak}")
  string(APPEND CMAKE_CXX_FLAGS_INIT " ${zerrenda_toolchain_aukerak}")
endif()

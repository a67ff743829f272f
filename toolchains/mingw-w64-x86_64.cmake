# Cross-compiling for 64-bit Windows with Debian's mingw-w64 toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(zerrenda_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${zerrenda_mingw}-gcc)
set(CMAKE_CXX_COMPILER ${zerrenda_mingw}-g++)
set(CMAKE_RC_COMPILER ${zerrenda_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${zerrenda_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Lets CTest and `cmake -E` run the Windows executable where wine is found.
find_program(ZERRENDA_WINE NAMES wine wine64)
if(ZERRENDA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZERRENDA_WINE})
endif()

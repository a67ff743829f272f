# How a check that cannot run here ends, for every CTest tree of the
# project: the presets' tests (read when they are configured), and the
# trees that the rows write for CTest at run time, the package row's steps
# and the matrix's rows (read when CTest reads them). This file is the one
# place that reads whether the run is CI's.
#
# A check that cannot run here (a tool missing, a kernel that refuses what
# it needs) says why on a "SKIP: " line and exits 77; a GoogleTest case
# skips (GTEST_SKIP, through ZERRENDA_SALTATU). Outside CI, CTest counts
# either as skipped. Under CI, where .ci/run has installed every tool,
# nothing may pass by not running: status 77 is a failure like any status
# but 0, and a GoogleTest case that would skip fails instead, by the
# compile definition that zerrenda_ci_definizioa gives its program.

# zerrenda_ci_da(OUT): OUT is TRUE where the run is CI's (CI set to true,
# 1 or yes, as CI services set it), else FALSE.
function(zerrenda_ci_da irteera)
  if("$ENV{CI}" MATCHES "^(true|TRUE|True|1|yes)$")
    set(${irteera} TRUE PARENT_SCOPE)
  else()
    set(${irteera} FALSE PARENT_SCOPE)
  endif()
endfunction()

# zerrenda_saltatzea(TEST...): status 77 of each TEST is a skip, outside CI.
function(zerrenda_saltatzea)
  zerrenda_ci_da(ci)
  if(NOT ci)
    set_tests_properties(${ARGN} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()

# zerrenda_ci_definizioa(TARGET): ZERRENDA_CI, 1 under CI and 0 outside it,
# for TARGET's sources and those that link it.
function(zerrenda_ci_definizioa helburua)
  zerrenda_ci_da(ci)
  if(ci)
    target_compile_definitions(${helburua} PUBLIC ZERRENDA_CI=1)
  else()
    target_compile_definitions(${helburua} PUBLIC ZERRENDA_CI=0)
  endif()
endfunction()

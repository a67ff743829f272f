# The static checks of C and C++ sources, written once for every build that
# runs them (test/egiaztapenak for the native sources, windows/ for the
# Windows ones). Each adds tests labelled lint that say SKIP (status 77,
# through behar_du.sh) when their tool is missing, and appends the names
# of the tests it adds to the list OUT, for the caller's own properties.
include("${CMAKE_CURRENT_LIST_DIR}/cppcheck_aukerak.cmake")
set(ZERRENDA_BEHAR_DU "${CMAKE_CURRENT_LIST_DIR}/../test/egiaztapenak/behar_du.sh")

function(zerrenda_lint_proba irteera izena)
  add_test(NAME ${izena} COMMAND ${ARGN})
  set_tests_properties(${izena} PROPERTIES LABELS lint)
  zerrenda_saltatzea(${izena})
  set(probak ${${irteera}})
  list(APPEND probak ${izena})
  set(${irteera} ${probak} PARENT_SCOPE)
endfunction()

# zerrenda_clang_format(OUT NAME SOURCE...): the sources are formatted as
# .clang-format says.
function(zerrenda_clang_format irteera izena)
  zerrenda_lint_proba(${irteera} ${izena}
    "${ZERRENDA_BEHAR_DU}" clang-format -- clang-format --dry-run -Werror ${ARGN})
  set(${irteera} ${${irteera}} PARENT_SCOPE)
endfunction()

# zerrenda_clang_tidy(OUT PREFIX SOURCE... [AUKERAK OPTION...]): clang-tidy
# with .clang-tidy's checks over each translation unit, as this build
# compiles it (its compile_commands.json), one test PREFIX_<path> each so
# that CTest runs them side by side. The compile commands are GCC's: the
# optimisation flags that clang does not know are not its findings.
#
# clang-tidy reads the compile commands as konpilazio_datuak.py gives them
# (in ${aurrizkia}_datuak/, made by a test of that name that the others
# need): as the compiler was given them, where the build's path holds a '$'.
function(zerrenda_clang_tidy irteera aurrizkia)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "AUKERAK")
  set(datuak "${PROJECT_BINARY_DIR}/${aurrizkia}_datuak")
  zerrenda_lint_proba(${irteera} ${aurrizkia}_datuak
    "${ZERRENDA_BEHAR_DU}" python3 -- python3 "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/konpilazio_datuak.py"
    "${PROJECT_BINARY_DIR}/compile_commands.json" "${datuak}/compile_commands.json")
  set_tests_properties(${aurrizkia}_datuak PROPERTIES FIXTURES_SETUP ${aurrizkia}_datuak)
  foreach(unitatea IN LISTS arg_UNPARSED_ARGUMENTS)
    file(RELATIVE_PATH izena "${PROJECT_SOURCE_DIR}" "${unitatea}")
    string(REGEX REPLACE "[/.]" "_" izena "${izena}")
    zerrenda_lint_proba(${irteera} ${aurrizkia}_${izena}
      "${ZERRENDA_BEHAR_DU}" clang-tidy -- clang-tidy -p "${datuak}" --quiet
      --extra-arg=-Wno-ignored-optimization-argument ${arg_AUKERAK} "${unitatea}")
    set_tests_properties(${aurrizkia}_${izena} PROPERTIES FIXTURES_REQUIRED ${aurrizkia}_datuak)
  endforeach()
  set(${irteera} ${${irteera}} PARENT_SCOPE)
endfunction()

# zerrenda_cppcheck(OUT NAME PATH... [AUKERAK OPTION...]): cppcheck's
# warning, style, performance and portability checks over the files and
# folders named, every branch followed; a finding fails, and a comment
# "cppcheck-suppress ID" in the source takes back the one below it.
function(zerrenda_cppcheck irteera izena)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "AUKERAK")
  zerrenda_cppcheck_aukerak(aukerak)
  zerrenda_lint_proba(${irteera} ${izena}
    "${ZERRENDA_BEHAR_DU}" cppcheck -- cppcheck --std=c++20 ${aukerak}
    --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 --quiet
    --suppress=missingIncludeSystem ${arg_AUKERAK} ${arg_UNPARSED_ARGUMENTS})
  set(${irteera} ${${irteera}} PARENT_SCOPE)
endfunction()

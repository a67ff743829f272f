# The path policy (bide_araua.sh beside this file) as CMake asks it: the
# same answers as the shell's callers get, from the same code. Where there
# is no bash to ask (a build host other than a Unix one), nothing is
# refused here, and the tools say what they cannot take.
find_program(ZERRENDA_BASH bash)
mark_as_advanced(ZERRENDA_BASH)

# zerrenda_bide_araua(TOOL PATH VAR [ARG...]): VAR is the one line that
# says why TOOL cannot take PATH (ARG... as the policy takes them), or
# empty when it can.
function(zerrenda_bide_araua tresna bidea aldagaia)
  set(zergatik "")
  if(ZERRENDA_BASH)
    execute_process(
      COMMAND "${ZERRENDA_BASH}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/bide_araua.sh" "${tresna}" "${bidea}" ${ARGN}
      RESULT_VARIABLE egoera OUTPUT_VARIABLE irteera ERROR_VARIABLE irteera
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(egoera EQUAL 0)
      set(zergatik "${irteera}")
    elseif(NOT egoera EQUAL 1)
      message(FATAL_ERROR "the path policy could not be asked about ${tresna}: ${irteera}")
    endif()
  endif()
  set(${aldagaia} "${zergatik}" PARENT_SCOPE)
endfunction()

# zerrenda_bide_araua_bete(TOOL PATH [ARG...]): the configure ends, in that
# one line, where TOOL cannot take PATH.
function(zerrenda_bide_araua_bete tresna bidea)
  zerrenda_bide_araua("${tresna}" "${bidea}" zergatik ${ARGN})
  if(zergatik)
    # Indented, CMake prints it as it stands, on one line.
    message(FATAL_ERROR " ${zergatik}")
  endif()
endfunction()

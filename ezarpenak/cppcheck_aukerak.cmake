# zerrenda_cppcheck_aukerak(OUT): sets OUT to the options that cppcheck on
# PATH needs beside each check's own so that it checks every branch.
#
# From 2.11 on, cppcheck stops following a function's branches past a
# count it sets, and says so in an "information" line, which a check with
# --error-exitcode fails on; --check-level=exhaustive follows them all, as
# earlier releases did. 2.10 and older know no --check-level and refuse it,
# so it is passed only where `cppcheck --help` lists it. With no cppcheck
# installed OUT is empty: the checks themselves then say SKIP.
function(zerrenda_cppcheck_aukerak irteera)
  set(aukerak)
  find_program(ZERRENDA_CPPCHECK cppcheck)
  if(ZERRENDA_CPPCHECK)
    execute_process(COMMAND "${ZERRENDA_CPPCHECK}" --help
      OUTPUT_VARIABLE laguntza ERROR_QUIET RESULT_VARIABLE egoera)
    if(egoera EQUAL 0 AND laguntza MATCHES "--check-level=")
      list(APPEND aukerak --check-level=exhaustive)
    endif()
  endif()
  set(${irteera} ${aukerak} PARENT_SCOPE)
endfunction()

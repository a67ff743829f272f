# cmake -D JSON=FILE -D IZENAK=FILE -D KOPURUA=FILE -P desgaituak.cmake:
# reads JSON, CTest's list of its tests (ctest --show-only=json-v1), and
# writes into IZENAK the name of each test whose DISABLED property is true,
# one a line, and into KOPURUA how many tests the list holds. desgaituak.sh
# runs it.
foreach(aldagaia JSON IZENAK KOPURUA)
  if(NOT DEFINED ${aldagaia})
    message(FATAL_ERROR "usage: cmake -D JSON=FILE -D IZENAK=FILE -D KOPURUA=FILE -P desgaituak.cmake")
  endif()
endforeach()

file(READ "${JSON}" json)
string(JSON tipoa GET "${json}" kind)
if(NOT tipoa STREQUAL "ctestInfo")
  message(FATAL_ERROR "${JSON} is not CTest's list of its tests: its kind is '${tipoa}'")
endif()
string(JSON kopurua LENGTH "${json}" tests)
file(WRITE "${KOPURUA}" "${kopurua}\n")
file(WRITE "${IZENAK}" "")
# Each string(JSON) reads the whole text again: a list in which the word
# does not stand holds no disabled test, and is not walked.
string(FIND "${json}" "\"DISABLED\"" badago)
if(kopurua EQUAL 0 OR badago EQUAL -1)
  return()
endif()

math(EXPR azkena "${kopurua} - 1")
foreach(i RANGE ${azkena})
  string(JSON proba GET "${json}" tests ${i})
  string(JSON izena GET "${proba}" name)
  # A test with no properties has no "properties" member at all.
  string(JSON ezaugarriak ERROR_VARIABLE ezaugarririk_ez GET "${proba}" properties)
  if(ezaugarririk_ez)
    continue()
  endif()
  string(JSON ezaugarri_kopurua LENGTH "${ezaugarriak}")
  if(ezaugarri_kopurua EQUAL 0)
    continue()
  endif()
  math(EXPR ezaugarri_azkena "${ezaugarri_kopurua} - 1")
  foreach(j RANGE ${ezaugarri_azkena})
    string(JSON ezaugarria GET "${ezaugarriak}" ${j} name)
    if(ezaugarria STREQUAL "DISABLED")
      string(JSON balioa GET "${ezaugarriak}" ${j} value)
      if(balioa)
        file(APPEND "${IZENAK}" "${izena}\n")
      endif()
    endif()
  endforeach()
endforeach()

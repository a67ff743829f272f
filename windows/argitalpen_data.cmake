# zerrenda_argitalpen_data(OUT): sets OUT to the time, in seconds since 1970
# UTC, that the zip stores for every entry. That is SOURCE_DATE_EPOCH when
# the environment sets it, as a rebuild that follows reproducible-builds.org
# does, and otherwise the date of the newest entry of debian/changelog, the
# same date dpkg gives the Debian package. Either way it comes from the
# sources and not from the clock, so two builds of one tree store the same.
function(zerrenda_argitalpen_data irteera)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a count of seconds: '$ENV{SOURCE_DATE_EPOCH}'")
    endif()
    set(${irteera} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()

  # The trailer line of the newest entry, as Debian Policy 4.4 writes it:
  #  -- Name <address>  Thu, 31 Dec 2026 07:00:00 +0000
  set(aldaketak "${PROJECT_SOURCE_DIR}/debian/changelog")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${aldaketak}")
  file(STRINGS "${aldaketak}" sinadura REGEX "^ -- " LIMIT_COUNT 1)
  set(eredua ">  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
  if(NOT sinadura MATCHES "${eredua}")
    message(FATAL_ERROR "No dated trailer line in ${aldaketak}: '${sinadura}'")
  endif()
  set(eguna ${CMAKE_MATCH_1})
  set(urtea ${CMAKE_MATCH_3})
  set(zeinua ${CMAKE_MATCH_7})
  math(EXPR segundoak "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  math(EXPR aldea "${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60")
  set(hilabeteak Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND hilabeteak "${CMAKE_MATCH_2}" hilabetea)
  if(hilabetea EQUAL -1)
    message(FATAL_ERROR "No month named '${CMAKE_MATCH_2}' in ${aldaketak}")
  endif()

  # Days since 1970-01-01 of a date in the proleptic Gregorian calendar, with
  # the year taken to start in March so that a leap day ends it.
  # hilabetea counts from 0 = January; from March it becomes 0 = March.
  if(hilabetea LESS 2)
    math(EXPR urtea "${urtea} - 1")
    math(EXPR hilabetea "${hilabetea} + 10")
  else()
    math(EXPR hilabetea "${hilabetea} - 2")
  endif()
  math(EXPR urte_eguna "(153 * ${hilabetea} + 2) / 5 + ${eguna} - 1")
  math(EXPR egunak "${urtea} * 365 + ${urtea} / 4 - ${urtea} / 100 + ${urtea} / 400 + ${urte_eguna} - 719468")
  math(EXPR data "${egunak} * 86400 + ${segundoak} ${zeinua} -${aldea}")
  set(${irteera} "${data}" PARENT_SCOPE)
endfunction()

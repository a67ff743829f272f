# cmake -D eraikuntza=BUILD_DIR -D karpeta=NAME -D lana=DIR -D zipa=ZIP
#       -D data=EPOCH -P zipa_egin.cmake
# Makes ZIP from BUILD_DIR's install: installs it into DIR (made anew) and
# puts each file it installed, under its own name, in the folder NAME of
# the zip, the programs of bin/ first, then the rest by name. For this
# project's install that is NAME/erakutsi_zerrenda.exe, NAME/LICENSE.txt and
# NAME/README.txt. Two installed files of one name, or anything installed
# that is not a plain file, fail.
#
# Its bytes depend on the installed files and EPOCH alone. A zip stores,
# for each entry, its mode and its times (the DOS time and the
# modification, access and change times of the extended field): the install
# gives each file a fixed mode, whatever the umask, and `cmake -E tar`
# stores EPOCH for every time when SOURCE_DATE_EPOCH says so. The entries go
# in in a fixed order, with no folder entry, whose order and times would
# come from the disk. It also stores the owner's user and group ids: made
# by a user other than root, the zip is made as root of a user namespace
# of its own (unshare --map-root-user), where that user's files are root's,
# so that every zip stores 0, whoever builds it. Where this user may make
# no user namespace (the kernel, or a security module, refuses one), the
# zip stores the user's own ids, and says so: the same bytes for every
# build of this user, not root's.
cmake_minimum_required(VERSION 3.25)

set(beharrezkoak eraikuntza karpeta lana zipa data)
foreach(aldagaia IN LISTS beharrezkoak)
  if(NOT DEFINED ${aldagaia} OR "${${aldagaia}}" STREQUAL "")
    message(FATAL_ERROR "zipa_egin.cmake: -D ${aldagaia}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${lana}")
set(instalazioa "${lana}/instalazioa")
# A DESTDIR of the caller's (a `DESTDIR=... ninja install`) would move the
# install away from DIR.
unset(ENV{DESTDIR})
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${eraikuntza}" --prefix "${instalazioa}"
  OUTPUT_VARIABLE instalazio_egunkaria ERROR_VARIABLE instalazio_egunkaria
  RESULT_VARIABLE egoera)
if(NOT egoera EQUAL 0)
  message(FATAL_ERROR "zipa_egin.cmake: the install failed:\n${instalazio_egunkaria}")
endif()

file(GLOB_RECURSE programak LIST_DIRECTORIES false RELATIVE "${instalazioa}" "${instalazioa}/bin/*")
file(GLOB_RECURSE guztiak LIST_DIRECTORIES true RELATIVE "${instalazioa}" "${instalazioa}/*")
list(SORT programak)
list(SORT guztiak)
set(ordena ${programak})
foreach(bidea IN LISTS guztiak)
  if(IS_SYMLINK "${instalazioa}/${bidea}")
    message(FATAL_ERROR "zipa_egin.cmake: the install holds ${bidea}, a symlink, which a zip for Windows cannot carry")
  elseif(NOT IS_DIRECTORY "${instalazioa}/${bidea}" AND NOT bidea IN_LIST programak)
    list(APPEND ordena "${bidea}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${lana}/${karpeta}")
set(sarrerak)
foreach(bidea IN LISTS ordena)
  cmake_path(GET bidea FILENAME izena)
  if("${karpeta}/${izena}" IN_LIST sarrerak)
    message(FATAL_ERROR "zipa_egin.cmake: the install holds two files named ${izena}")
  endif()
  # A rename keeps the install's mode.
  file(RENAME "${instalazioa}/${bidea}" "${lana}/${karpeta}/${izena}")
  list(APPEND sarrerak "${karpeta}/${izena}")
endforeach()

# A DOS time is local time: in UTC it is the same on every machine.
set(ENV{SOURCE_DATE_EPOCH} "${data}")
set(ENV{TZ} UTC)
file(REMOVE "${zipa}")
set(tar_agindua "${CMAKE_COMMAND}" -E tar cf "${zipa}" --format=zip ${sarrerak})
execute_process(COMMAND id -u OUTPUT_VARIABLE erabiltzailea OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT erabiltzailea STREQUAL "0")
  execute_process(COMMAND unshare --user --map-root-user true
    RESULT_VARIABLE izen_eremua OUTPUT_QUIET ERROR_VARIABLE izen_eremu_akatsa ERROR_STRIP_TRAILING_WHITESPACE)
  if(izen_eremua EQUAL 0)
    list(PREPEND tar_agindua unshare --user --map-root-user)
  else()
    message(STATUS "zipa_egin.cmake: this user may make no user namespace here (${izen_eremu_akatsa}): "
      "the zip stores its ids, ${erabiltzailea}, not root's")
  endif()
endif()
execute_process(
  COMMAND ${tar_agindua}
  WORKING_DIRECTORY "${lana}"
  COMMAND_ERROR_IS_FATAL ANY)

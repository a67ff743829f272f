# cmake -D exekutagarria=EXE -D lizentzia=LICENSE -D irakurri=README.txt
#       -D karpeta=NAME -D lana=DIR -D zipa=ZIP -D data=EPOCH -P zipa_egin.cmake
# Makes ZIP, holding NAME/erakutsi_zerrenda.exe, NAME/LICENSE.txt and
# NAME/README.txt, from copies of EXE, LICENSE and README.txt in DIR (made
# anew). LICENSE.txt is LICENSE with CR LF line ends, as Windows's own
# editors and `type` show text; README.txt comes with them already.
#
# Its bytes depend on the three files and EPOCH alone. A zip stores, for
# each entry, its mode and its times (the DOS time and the modification,
# access and change times of the extended field): the copies get fixed
# modes, whatever the umask, and `cmake -E tar` stores EPOCH for every time
# when SOURCE_DATE_EPOCH says so. The entries go in in a fixed order, with
# no folder entry, whose order and times would come from the disk. It also
# stores the owner's user and group ids, so builds by two users differ.
cmake_minimum_required(VERSION 3.25)

set(beharrezkoak exekutagarria lizentzia irakurri karpeta lana zipa data)
foreach(aldagaia IN LISTS beharrezkoak)
  if(NOT DEFINED ${aldagaia} OR "${${aldagaia}}" STREQUAL "")
    message(FATAL_ERROR "zipa_egin.cmake: -D ${aldagaia}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${lana}")
file(MAKE_DIRECTORY "${lana}/${karpeta}")

set(irakurgarria OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(programa "${lana}/${karpeta}/erakutsi_zerrenda.exe")
file(COPY_FILE "${exekutagarria}" "${programa}")
file(CHMOD "${programa}" PERMISSIONS ${irakurgarria} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(READ "${lizentzia}" lizentzia_testua)
string(REPLACE "\r\n" "\n" lizentzia_testua "${lizentzia_testua}")
string(REPLACE "\n" "\r\n" lizentzia_testua "${lizentzia_testua}")
file(WRITE "${lana}/${karpeta}/LICENSE.txt" "${lizentzia_testua}")
file(COPY_FILE "${irakurri}" "${lana}/${karpeta}/README.txt")
file(CHMOD "${lana}/${karpeta}/LICENSE.txt" "${lana}/${karpeta}/README.txt" PERMISSIONS ${irakurgarria})

# A DOS time is local time: in UTC it is the same on every machine.
set(ENV{SOURCE_DATE_EPOCH} "${data}")
set(ENV{TZ} UTC)
file(REMOVE "${zipa}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${zipa}" --format=zip
    "${karpeta}/erakutsi_zerrenda.exe" "${karpeta}/LICENSE.txt" "${karpeta}/README.txt"
  WORKING_DIRECTORY "${lana}"
  COMMAND_ERROR_IS_FATAL ANY)

# The steps of the Debian package's row, as CTest runs them: deb.sh writes a
# CTestTestfile.cmake that sets the variables below and includes this file.
# CTest runs the steps side by side as far as PROCESSORS allow, each ended at
# its TIMEOUT (the longest chain of them, buildd_erroa, natiboa, eraikuntza
# and kostua, ends within the row's limit, a minute before it:
# deb_urratsak_proba.sh); FIXTURES say what a step needs made first, so that a step
# whose input failed is not run, and is named so. A step that cannot run
# here ends 77: a skip outside CI, a failure under it.
#
#   zerrenda_iturburua    the sources
#   zerrenda_urratsak     this folder: the steps' scripts
#   zerrenda_paketeak     where the packages and the steps' outputs go
#   zerrenda_aldi         the row's own temporary folder, which every id of
#                         a user namespace may enter: the clean roots, sbuild's
#                         sessions, the test roots
#   zerrenda_lanak        the build jobs a build may run
#   zerrenda_arkitekturak NAME:QEMU of each architecture this release ships
#   zerrenda_probekin     NAME:QEMU of the architecture built with its tests

include("${zerrenda_iturburua}/ezarpenak/saltatzea.cmake")

set(lagina "${zerrenda_iturburua}/test/data/irteera.txt")
set(u "${zerrenda_urratsak}")
set(p "${zerrenda_paketeak}")
set(a "${zerrenda_aldi}")

# zerrenda_urratsa(NAME TIMEOUT PROCESSORS NEEDS MAKES COMMAND...): a step;
# NEEDS and MAKES are lists of fixtures (";"-separated, or "-").
function(zerrenda_urratsa izena muga nukleoak behar egin)
  add_test(${izena} ${ARGN})
  set_tests_properties(${izena} PROPERTIES TIMEOUT ${muga} PROCESSORS ${nukleoak}
    ENVIRONMENT "ZERRENDA_ALDI=${a};CMAKE_BUILD_PARALLEL_LEVEL=${zerrenda_lanak}")
  zerrenda_saltatzea(${izena})
  if(NOT behar STREQUAL "-")
    set_tests_properties(${izena} PROPERTIES FIXTURES_REQUIRED "${behar}")
  endif()
  if(NOT egin STREQUAL "-")
    set_tests_properties(${izena} PROPERTIES FIXTURES_SETUP "${egin}")
  endif()
endfunction()

# What the builds start from: the source package, and the two clean roots
# of this release: the buildd's, and the smaller one that piuparts and
# autopkgtest install the package into.
zerrenda_urratsa(iturria 120 1 - iturria "${u}/iturria.sh" "${zerrenda_iturburua}" "${p}")
zerrenda_urratsa(buildd_erroa 240 1 - buildd_erroa "${u}/erroa.sh" buildd "${a}/buildd.tar")
zerrenda_urratsa(proba_erroa 240 1 - proba_erroa "${u}/erroa.sh" proba "${a}/proba.tar.gz")

# The builds, in clean roots, by sbuild: with the tests, and sbuild's
# lintian, piuparts and autopkgtest after it; without them; each cross build.
# Each is counted as one core: most of a clean build is unpacking its root
# and installing into it, and its compile, with zerrenda_lanak jobs, takes
# seconds.
zerrenda_urratsa(natiboa 480 1 "iturria;buildd_erroa;proba_erroa" natiboa
  "${u}/buildd.sh" "${p}" natiboa - - "${a}/proba.tar.gz")
zerrenda_urratsa(nocheck 480 1 "iturria;buildd_erroa" nocheck
  "${u}/buildd.sh" "${p}" nocheck - nocheck)
# One architecture's cross build is made with its tests, as a porter
# makes it (gurutzatua_probekin.sh), and stands for its nocheck build.
foreach(arkua IN LISTS zerrenda_arkitekturak)
  set(urratsa gurutzatua)
  if(arkua STREQUAL zerrenda_probekin)
    set(urratsa gurutzatua_probekin)
  endif()
  string(REPLACE ":" ";" arkua "${arkua}")
  list(GET arkua 0 izena)
  list(GET arkua 1 qemu)
  zerrenda_urratsa(${urratsa}_${izena} 600 1 "iturria;buildd_erroa" -
    "${u}/${urratsa}.sh" "${zerrenda_iturburua}" "${p}" "${lagina}" ${izena} ${qemu})
endforeach()

# The checks over the native builds' output.
zerrenda_urratsa(eraikuntza 120 1 "iturria;natiboa;nocheck" ireki
  "${u}/eraikuntza.sh" "${zerrenda_iturburua}" "${p}" "${lagina}")
zerrenda_urratsa(kostua 180 1 "iturria;ireki" - "${u}/kostua.sh" "${zerrenda_iturburua}" "${p}")
zerrenda_urratsa(stdbuf 120 1 ireki - "${u}/stdbuf.sh" "${p}")

# Builds on this machine from the source package, which compile all the
# while: twice, by reprotest; and without /dev/pts.
zerrenda_urratsa(reprotest 600 ${zerrenda_lanak} iturria - "${u}/reprotest.sh" "${zerrenda_iturburua}" "${p}")
zerrenda_urratsa(pts_gabe 600 ${zerrenda_lanak} iturria - "${u}/pts_gabe.sh" "${zerrenda_iturburua}" "${p}")

# A .deb through CPack. Debian package names take no underscore, so the
# package is erakutsi-zerrenda; the command keeps its name.
set(CPACK_PACKAGE_NAME erakutsi-zerrenda)
set(CPACK_PACKAGE_VENDOR "erakutsi_zerrenda developers")
set(CPACK_PACKAGE_CONTACT "erakutsi_zerrenda developers <erakutsi-zerrenda@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Prints a table of squares in fixed columns.\n Writes a heading and the squares of 1 to 20, right-aligned in\n 11-column fields, one write per piece, every refused write reported.")
if(ERAKUTSI_STATIC)
  # A static executable needs no shared library at run time.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

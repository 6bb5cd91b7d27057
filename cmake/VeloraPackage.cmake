# `make package`: a Debian package of the installation, stripped, with its dependencies read from
# the shared libraries the programs link to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velora-studio)
set(CPACK_PACKAGE_VENDOR "Norvane AG")
set(CPACK_PACKAGE_CONTACT "Norvane AG")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "planning tool for multi-hop radio networks of field devices")
set(CPACK_PACKAGE_DESCRIPTION
    "Velora Studio places field devices on a street map, simulates the radio network they form\n"
    "(channel, link quality, robustness, routing, slot scheduling) and ranks the choices of\n"
    "aggregation nodes. It analyses recorded DI files and keeps customer metadata per node. The\n"
    "command-line tool velora does the same work in scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program needs at run time but does not link to: the windowing plugins. dpkg-shlibdeps adds
# the linked libraries (and with Qt WebEngine its browser process).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

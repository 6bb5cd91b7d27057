# `make package`: two Debian packages of the installation, stripped, their dependencies read from
# the shared libraries the programs link to: velora, the command-line tool alone (Qt Gui for its
# report, no window, so that a server or a cluster node can install it), and velora-studio, the
# window with its documents and desktop integration, which depends on velora.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velora-studio)
set(CPACK_PACKAGE_VENDOR "Norvane AG")
set(VELORA_MAINTAINER "Norvane AG <velora@norvane.de>" CACHE STRING "The packages' maintainer and address")
set(CPACK_PACKAGE_CONTACT "${VELORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELORA_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${VELORA_DISPLAY_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME velora)
set(CPACK_DEBIAN_STUDIO_PACKAGE_NAME velora-studio)
# Descriptions: a summary line, then lines of at most 80 columns.
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "plan multi-hop radio networks of field devices from the command line\n"
    "velora simulates the radio network that field devices placed on a map form\n"
    "(channel, link quality, robustness, routing, slot scheduling) and ranks the\n"
    "choices of aggregation nodes, compares plans with recorded DI files, imports\n"
    "and exports GIS files and writes planning reports, in scripts and batches,\n"
    "without a display.")
set(CPACK_DEBIAN_STUDIO_DESCRIPTION
    "planning tool for multi-hop radio networks of field devices\n"
    "Velora Studio places field devices on a street map, simulates the radio\n"
    "network they form and ranks the choices of aggregation nodes. It analyses\n"
    "recorded DI files and keeps customer metadata per node.")
foreach(component CLI STUDIO)
  string(JOIN "" CPACK_DEBIAN_${component}_DESCRIPTION ${CPACK_DEBIAN_${component}_DESCRIPTION})
endforeach()
set(velora_deb_version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
# What the window needs at run time but does not link to: the windowing plugins.
set(CPACK_DEBIAN_STUDIO_PACKAGE_DEPENDS "qt6-qpa-plugins, velora (= ${velora_deb_version})")
set(CPACK_DEBIAN_STUDIO_PACKAGE_RECOMMENDS "hicolor-icon-theme")
if(VELORA_BUILD_GUI)
  set(CPACK_COMPONENTS_ALL cli studio)
else()
  set(CPACK_COMPONENTS_ALL cli)
endif()

# Each package's changelog, dated by the newest release of the metainfo, so that two builds of one
# commit give the same packages.
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/desktop/velora-studio.metainfo.xml velora_releases
     REGEX "<release version=")
list(GET velora_releases 0 velora_release)
string(REGEX REPLACE "^.*date=\"([^\"]*)\".*$" "\\1" velora_release_date "${velora_release}")
execute_process(COMMAND date -u -d "${velora_release_date}" "+%a, %d %b %Y %H:%M:%S +0000"
                OUTPUT_VARIABLE velora_changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(entry IN ITEMS "velora=cli" "velora-studio=studio")
  string(REGEX REPLACE "=.*$" "" package "${entry}")
  string(REGEX REPLACE "^.*=" "" component "${entry}")
  set(changelog ${CMAKE_BINARY_DIR}/share/doc/${package}/changelog.Debian)
  file(WRITE ${changelog} "${package} (${velora_deb_version}) stable; urgency=medium\n\n"
                          "  * Release ${VELORA_DISPLAY_VERSION}.\n\n"
                          " -- ${VELORA_MAINTAINER}  ${velora_changelog_date}\n")
  execute_process(COMMAND gzip -9nf ${changelog})
  # The packages are not uploads to Debian: there is no bug of Debian's they close.
  set(overrides ${CMAKE_BINARY_DIR}/share/lintian/overrides/${package})
  file(WRITE ${overrides} "${package}: initial-upload-closes-no-bugs\n")
  if(component IN_LIST CPACK_COMPONENTS_ALL)
    install(FILES ${changelog}.gz DESTINATION share/doc/${package} COMPONENT ${component})
    install(FILES ${overrides} DESTINATION share/lintian/overrides COMPONENT ${component})
  endif()
endforeach()
include(CPack)

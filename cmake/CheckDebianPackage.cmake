# Builds the Debian packages of a build tree (velora and velora-studio), installs both with dpkg into
# one temporary root and the build with `cmake --install --strip` into another, and checks that each
# package holds what it must, depends on the libraries it needs (the command-line tool not on the
# window's), is stripped, and that both trees are the same.
#   cmake -DBUILD_DIR=build -DWORK_DIR=scratch [-DAPPSTREAMCLI=appstreamcli] [-DMAN_PAGES=ON]
#         [-DLINTIAN=lintian]
#         -P CheckDebianPackage.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/dpkg-root/var/lib/dpkg/info ${WORK_DIR}/dpkg-root/var/lib/dpkg/updates)
file(TOUCH ${WORK_DIR}/dpkg-root/var/lib/dpkg/status)

# Runs a command and stops with its output when it fails; its standard output lands in run_output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/cpack)
file(GLOB cli_deb ${WORK_DIR}/cpack/velora_*.deb)
file(GLOB studio_deb ${WORK_DIR}/cpack/velora-studio_*.deb)
file(GLOB debs ${WORK_DIR}/cpack/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 2 OR NOT cli_deb OR NOT studio_deb)
  message(FATAL_ERROR "cpack made ${count} packages instead of velora and velora-studio: ${debs}")
endif()

# What each package must hold (and the command-line tool's package nothing of the window's), and
# that the libraries it needs are its dependencies: the window's Qt WebEngine, the tool's Qt Gui
# alone.
set(cli_required bin/velora share/bash-completion/completions/velora share/doc/velora/copyright
    share/doc/velora/changelog.Debian.gz)
set(studio_required bin/velora-studio share/applications/velora-studio.desktop
    share/metainfo/de.norvane.VeloraStudio.metainfo.xml share/mime/packages/velora-studio.xml
    share/doc/velora-studio/copyright share/doc/velora-studio/changelog.Debian.gz
    share/velora-studio/SB_Velora-Studio_EN002.pdf share/velora-studio/SB_Velora-Studio_DE002.pdf
    share/velora-studio/Licence-de-en-fr.pdf share/velora-studio/examples/town.rfp)
if(MAN_PAGES)
  list(APPEND cli_required share/man/man1/velora.1.gz)
  list(APPEND studio_required share/man/man1/velora-studio.1.gz)
endif()
foreach(kind IN ITEMS apps/velora-studio mimetypes/application-x-velora-project
                      mimetypes/application-x-velora-results)
  list(APPEND studio_required share/icons/hicolor/scalable/${kind}.svg)
  foreach(size 16 22 24 32 48 64 128 256 512)
    list(APPEND studio_required share/icons/hicolor/${size}x${size}/${kind}.png)
  endforeach()
endforeach()
set(cli_depends libc6 libqt6gui6 libarmadillo libgdal)
set(cli_lacks libqt6widgets6 libqt6webenginecore6)
set(studio_depends libc6 libqt6widgets6 libqt6webenginecore6 libqt6webenginecore6-bin libarmadillo velora)
set(entries)
foreach(package cli studio)
  run(dpkg-deb --contents ${${package}_deb})
  set(contents "${run_output}")
  file(WRITE ${WORK_DIR}/${package}-contents.txt "${contents}")
  string(REGEX MATCHALL "[^\n]+" package_entries "${contents}")
  list(APPEND entries ${package_entries})
  foreach(entry IN LISTS package_entries)
    if(NOT entry MATCHES "^[-dl][rwxsSt-]+ root/root ")
      message(FATAL_ERROR "An entry not owned by root: ${entry}")
    endif()
  endforeach()
  foreach(path IN LISTS ${package}_required)
    string(FIND "${contents}" " ./usr/${path}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "The package ${${package}_deb} lacks /usr/${path}; it holds:\n${contents}")
    endif()
  endforeach()
  run(dpkg-deb --field ${${package}_deb} Depends)
  foreach(dependency IN LISTS ${package}_depends)
    if(NOT run_output MATCHES "(^|, )${dependency}[0-9a-z]*( |,|$)")
      message(FATAL_ERROR "${${package}_deb} does not depend on ${dependency}: ${run_output}")
    endif()
  endforeach()
  foreach(dependency IN LISTS ${package}_lacks)
    if(run_output MATCHES "(^|, )${dependency}[0-9a-z]*( |,|$)")
      message(FATAL_ERROR "${${package}_deb} needs no ${dependency}: ${run_output}")
    endif()
  endforeach()
endforeach()
string(FIND "${contents}" "bin/velora\n" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "The window's package holds the command-line tool as well")
endif()

# dpkg -i into the empty root (no maintainer scripts run; the dependencies live outside it).
run(${CMAKE_COMMAND} -E env "PATH=$ENV{PATH}:/usr/sbin:/sbin"
    dpkg --root=${WORK_DIR}/dpkg-root --force-not-root --force-depends --log=${WORK_DIR}/dpkg.log -i ${debs})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/install-root/usr --strip)

# The same files with the same bytes and modes, the same links.
function(tree root result)
  execute_process(COMMAND find usr ( -type f -o -type l ) -printf "%M %l %P\n"
                  WORKING_DIRECTORY ${root} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  list(SORT lines)
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()
tree(${WORK_DIR}/dpkg-root packaged)
tree(${WORK_DIR}/install-root installed)
if(NOT packaged STREQUAL installed)
  string(REPLACE ";" "\n" packaged "${packaged}")
  string(REPLACE ";" "\n" installed "${installed}")
  message(FATAL_ERROR "The package's tree differs from the installation's.\nPackage:\n${packaged}\n"
                      "Installation:\n${installed}")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${WORK_DIR}/install-root ${WORK_DIR}/install-root/*)
foreach(file IN LISTS files)
  if(NOT IS_SYMLINK ${WORK_DIR}/install-root/${file})
    file(SHA256 ${WORK_DIR}/dpkg-root/${file} packaged_hash)
    file(SHA256 ${WORK_DIR}/install-root/${file} installed_hash)
    if(NOT packaged_hash STREQUAL installed_hash)
      message(FATAL_ERROR "${file} differs between the package and the installation")
    endif()
  endif()
endforeach()

# The installed metainfo with what it refers to (the launcher).
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate-tree --no-net --strict ${WORK_DIR}/dpkg-root)
endif()

# Debian's own checker, when it is installed: no error and no warning.
if(LINTIAN)
  run(${LINTIAN} --fail-on error,warning ${debs})
endif()

find_program(FILE_COMMAND file)
if(FILE_COMMAND)
  foreach(program velora-studio velora)
    run(${FILE_COMMAND} -b ${WORK_DIR}/dpkg-root/usr/bin/${program})
    if(NOT run_output MATCHES ", stripped")
      message(FATAL_ERROR "${program} in the package is not stripped: ${run_output}")
    endif()
  endforeach()
endif()
list(LENGTH entries count)
message(STATUS "The packages hold ${count} entries, the same tree as the installation.")

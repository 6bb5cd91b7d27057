# Builds the Debian package of a build tree, installs it with dpkg into one temporary root and the
# build with `cmake --install --strip` into another, and checks that the package holds what a desktop
# install needs, depends on the libraries, is stripped, and that both trees are the same.
#   cmake -DBUILD_DIR=build -DWORK_DIR=scratch [-DAPPSTREAMCLI=appstreamcli] [-DMAN_PAGES=ON]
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
file(GLOB deb ${WORK_DIR}/cpack/*.deb)
list(LENGTH deb count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages instead of one: ${deb}")
endif()

run(dpkg-deb --contents ${deb})
set(contents "${run_output}")
file(WRITE ${WORK_DIR}/contents.txt "${contents}")
string(REGEX MATCHALL "[^\n]+" entries "${contents}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^[-dl][rwxsSt-]+ root/root ")
    message(FATAL_ERROR "An entry not owned by root: ${entry}")
  endif()
endforeach()
set(required bin/velora-studio bin/velora share/applications/velora-studio.desktop
    share/metainfo/de.norvane.VeloraStudio.metainfo.xml share/mime/packages/velora-studio.xml
    share/doc/velora-studio/copyright share/velora-studio/SB_Velora-Studio_EN002.pdf
    share/velora-studio/SB_Velora-Studio_DE002.pdf share/velora-studio/Licence-de-en-fr.pdf
    share/velora-studio/examples/town.rfp share/bash-completion/completions/velora)
if(MAN_PAGES)
  list(APPEND required share/man/man1/velora.1.gz share/man/man1/velora-studio.1.gz)
endif()
foreach(kind IN ITEMS apps/velora-studio mimetypes/application-x-velora-project
                      mimetypes/application-x-velora-results)
  list(APPEND required share/icons/hicolor/scalable/${kind}.svg)
  foreach(size 16 22 24 32 48 64 128 256 512)
    list(APPEND required share/icons/hicolor/${size}x${size}/${kind}.png)
  endforeach()
endforeach()
foreach(path IN LISTS required)
  string(FIND "${contents}" " ./usr/${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The package lacks /usr/${path}; it holds:\n${contents}")
  endif()
endforeach()

run(dpkg-deb --field ${deb} Depends)
foreach(dependency libc6 libqt6widgets6 libqt6webenginecore6 libqt6webenginecore6-bin libarmadillo)
  if(NOT run_output MATCHES "(^|, )${dependency}[0-9a-z]*( |,|$)")
    message(FATAL_ERROR "The package does not depend on ${dependency}: ${run_output}")
  endif()
endforeach()

# dpkg -i into the empty root (no maintainer scripts run; the dependencies live outside it).
run(${CMAKE_COMMAND} -E env "PATH=$ENV{PATH}:/usr/sbin:/sbin"
    dpkg --root=${WORK_DIR}/dpkg-root --force-not-root --force-depends --log=${WORK_DIR}/dpkg.log -i ${deb})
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
message(STATUS "The package holds ${count} entries, the same tree as the installation.")

# Fails when a source of the Qt-free core includes a Qt header, or when a core source includes a
# project header of a folder above its own. CORE_LAYERS lists the core folders from the bottom up
# (src/CMakeLists.txt states it); a file may include headers of its own folder and of the folders
# before it. Subfolders belong to their top folder (engine/fast is engine). QT_FREE_DIRS names
# further folders outside the core that must not include Qt either.
if(NOT CORE_LAYERS)
  message(FATAL_ERROR "CORE_LAYERS is not set")
endif()
# The lists come joined by "," so that a test's command line keeps each of them one argument.
string(REPLACE "," ";" CORE_LAYERS "${CORE_LAYERS}")
string(REPLACE "," ";" QT_FREE_DIRS "${QT_FREE_DIRS}")
include(${CMAKE_CURRENT_LIST_DIR}/IncludesAbove.cmake)

set(qt_offenders)
set(layer_offenders)
foreach(dir IN LISTS CORE_LAYERS QT_FREE_DIRS)
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${dir}/*.h ${SOURCE_DIR}/src/${dir}/*.cpp)
  list(FIND CORE_LAYERS ${dir} own)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
    if(lines)
      list(APPEND qt_offenders "${f}: ${lines}")
    endif()
    if(own LESS 0)
      continue()
    endif()
    # A folder outside the list is above the core (ui, map, cli).
    velora_includes_above(${f} "" "${CORE_LAYERS}" ${own} layer_offenders)
  endforeach()
endforeach()

set(report)
if(qt_offenders)
  string(REPLACE ";" "\n" text "${qt_offenders}")
  string(APPEND report "Core sources include Qt headers:\n${text}\n")
endif()
if(layer_offenders)
  string(REPLACE ";" "\n" text "${layer_offenders}")
  string(REPLACE ";" " -> " order "${CORE_LAYERS}")
  string(APPEND report "Core sources include headers of a folder above their own (${order}):\n${text}\n")
endif()
if(report)
  # Printed as it is, so that long paths are not wrapped.
  message(NOTICE "${report}")
  message(FATAL_ERROR "the core check failed")
endif()
message(STATUS "core is free of Qt and its includes point down")

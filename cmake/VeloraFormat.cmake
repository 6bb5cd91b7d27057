# `format` rewrites every C++ source after .clang-format; `check-format` (also a test) fails on the
# first file that differs. Both need clang-format; without it they are not defined.
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
  set(VELORA_FORMAT_ARGS -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DCLANG_FORMAT=${CLANG_FORMAT}
                         -P ${PROJECT_SOURCE_DIR}/cmake/FormatSources.cmake)
  add_custom_target(format COMMAND ${CMAKE_COMMAND} -DMODE=format ${VELORA_FORMAT_ARGS} VERBATIM)
  add_custom_target(check-format COMMAND ${CMAKE_COMMAND} -DMODE=check ${VELORA_FORMAT_ARGS} VERBATIM)
endif()

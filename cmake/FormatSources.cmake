# Runs clang-format over the C++ sources: MODE=format rewrites them, MODE=check fails when one differs.
file(GLOB_RECURSE sources
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)
list(SORT sources)
if(MODE STREQUAL "format")
  execute_process(COMMAND ${CLANG_FORMAT} -i ${sources} RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "clang-format ${MODE} failed; `cmake --build build --target format` rewrites the sources")
endif()

# `tidy` runs clang-tidy with the checks of .clang-tidy over the project's own sources in the
# compilation database of this build, and fails on any finding. It takes minutes, so it is a target
# of its own and not a test. Without clang-tidy it is not defined.
find_program(CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
if(CLANG_TIDY AND RUN_CLANG_TIDY)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  set(VELORA_TIDY_JOBS ${cores} CACHE STRING "How many files `tidy` checks at a time")
  # The database holds GCC's flags; clang does not know all of its warning options.
  add_custom_target(tidy
    COMMAND ${RUN_CLANG_TIDY} -quiet -clang-tidy-binary ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR}
            -j ${VELORA_TIDY_JOBS} -extra-arg=-Wno-unknown-warning-option
            "-header-filter=^${PROJECT_SOURCE_DIR}/(src|tests|bench|fuzz)/"
            "^${PROJECT_SOURCE_DIR}/(src|tests|bench|fuzz)/"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    USES_TERMINAL VERBATIM)
endif()

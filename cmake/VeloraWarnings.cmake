# Warning flags applied per target, so third-party code is not affected. They are errors by default,
# so that a warning cannot land unnoticed; builds for others (packages, new compilers with new
# warnings) turn that off with -DVELORA_WERROR=OFF.
option(VELORA_WERROR "Treat warnings in the project's own sources as errors" ON)

function(velora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-unused-parameter)
  # GCC 12 takes some inlined std::string assignments for overlapping copies (a known false
  # positive of its -Wrestrict, gone in later versions).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VELORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Manual pages made at build time from the programs' own --help and --version, so they cannot
# drift from the programs. velora(1) also carries every command's help.
find_program(HELP2MAN_PROGRAM help2man)
if(NOT HELP2MAN_PROGRAM)
  message(STATUS "help2man not found: no manual pages")
endif()

# velora_man_page(TARGET SUMMARY [COMMAND_SECTIONS]): man/TARGET.1 in the build tree, installed
# compressed (as Debian wants manual pages) to share/man/man1. COMMAND_SECTIONS adds a COMMANDS section with the help of each subcommand.
function(velora_man_page target summary)
  if(NOT HELP2MAN_PROGRAM)
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  set(compressed ${page}.gz)
  set(include ${CMAKE_BINARY_DIR}/man/${target}.h2m)
  set(make_include ${CMAKE_COMMAND} -E true)
  set(include_option)
  if(ARGV2 STREQUAL "COMMAND_SECTIONS")
    set(make_include ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DOUTPUT=${include}
                     -P ${PROJECT_SOURCE_DIR}/cmake/VeloraCommandSections.cmake)
    set(include_option --include=${include})
  endif()
  # The sections --help cannot give (exit status, files, examples, see also) come from resources/man.
  set(sections ${PROJECT_SOURCE_DIR}/resources/man/${target}.h2m)
  list(APPEND include_option --include=${sections})
  # No display: the programs answer --help and --version without one.
  add_custom_command(OUTPUT ${page}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND ${make_include}
                     COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                             ${HELP2MAN_PROGRAM} --no-info --no-discard-stderr --name=${summary}
                             ${include_option} --output=${page} $<TARGET_FILE:${target}>
                     DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/VeloraCommandSections.cmake ${sections}
                     COMMENT "Manual page ${target}(1)"
                     VERBATIM)
  # -n keeps the name and time out of the header, so the same page compresses to the same bytes.
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9nkf ${page}
                     DEPENDS ${page}
                     VERBATIM)
  add_custom_target(${target}-man ALL DEPENDS ${page} ${compressed})
  # The command-line tool's page goes into its package.
  if(target STREQUAL "velora")
    install(FILES ${compressed} DESTINATION share/man/man1 COMPONENT cli)
  else()
    install(FILES ${compressed} DESTINATION share/man/man1)
  endif()
endfunction()

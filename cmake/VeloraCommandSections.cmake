# cmake -DPROGRAM=velora -DOUTPUT=file.h2m -P VeloraCommandSections.cmake
# Writes a help2man include file whose COMMANDS section holds `PROGRAM COMMAND --help` of every
# command that `PROGRAM --help` lists.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE top RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
string(REGEX MATCH "Subcommands:\n([^\n]+\n)+" listed "${top}")
string(REGEX MATCHALL "\n  [a-z][a-z-]+" names "${listed}")

# roff: backslashes escaped, and no line may start with a control character.
function(as_roff text result)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

get_filename_component(tool ${PROGRAM} NAME)
set(sections "[COMMANDS]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  execute_process(COMMAND ${PROGRAM} ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${name} --help failed")
  endif()
  as_roff("${help}" help)
  string(APPEND sections ".SS \"${tool} ${name}\"\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${sections}")

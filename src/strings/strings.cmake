# The string database and the string table are compiled into velora_core; editing either
# regenerates the sources at the next build.
set(VELORA_STRINGS_XML ${PROJECT_SOURCE_DIR}/resources/strings/strings.xml)
set(VELORA_STRINGS_TABLE ${PROJECT_SOURCE_DIR}/resources/strings/stringtable.txt)
set(VELORA_STRINGS_OUT ${CMAKE_CURRENT_BINARY_DIR}/generated/strings)
file(MAKE_DIRECTORY ${VELORA_STRINGS_OUT})

add_custom_command(
  OUTPUT ${VELORA_STRINGS_OUT}/stringids.h ${VELORA_STRINGS_OUT}/stringsdata.cpp
  COMMAND ${CMAKE_COMMAND} -DXML=${VELORA_STRINGS_XML} -DTABLE=${VELORA_STRINGS_TABLE}
          -DOUT_DIR=${VELORA_STRINGS_OUT} -P ${CMAKE_CURRENT_LIST_DIR}/embedstrings.cmake
  DEPENDS ${VELORA_STRINGS_XML} ${VELORA_STRINGS_TABLE} ${CMAKE_CURRENT_LIST_DIR}/embedstrings.cmake
  COMMENT "Embedding the string database"
  VERBATIM)

target_sources(velora_core PRIVATE ${VELORA_STRINGS_OUT}/stringsdata.cpp ${VELORA_STRINGS_OUT}/stringids.h)

# The string database and the string table; strings.cmake embeds both.
target_sources(velora_core PRIVATE
  strings/buildingtypelabel.cpp
  strings/localizedstring.cpp
  strings/stringtable.cpp
  strings/xmldbase.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/strings.cmake)

# Turns the string database and the string table into sources of the program, so that the texts
# travel inside the executable and need no file beside it.
# Inputs: XML (strings.xml), TABLE (stringtable.txt), OUT_DIR. Outputs in OUT_DIR: stringids.h
# with one constant per table entry, stringsdata.cpp with the database bytes and the table.
# Files are replaced only when their content changes, so an edited text recompiles one source.
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${TABLE}: ${message}")
endfunction()

# Writes the file only when its content differs, keeping the old time stamp otherwise.
function(write_if_changed path content)
  file(WRITE "${path}.tmp" "${content}")
  file(COPY_FILE "${path}.tmp" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.tmp")
endfunction()

file(STRINGS "${TABLE}" lines ENCODING UTF-8)
set(ids "")
set(entries "")
set(previous 0)
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "\r$" "" line "${line}")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)\t([A-Za-z_][A-Za-z0-9_]*)(\t(.*))?$")
    fail("malformed entry \"${line}\" (expected number, tab, name [, tab, text])")
  endif()
  set(number "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(has_text "${CMAKE_MATCH_3}")
  set(text "${CMAKE_MATCH_4}")
  if(number LESS_EQUAL previous OR number GREATER 65535)
    fail("entry ${number} ${name}: numbers must ascend and lie in 1 to 65535")
  endif()
  if(name IN_LIST names)
    fail("the name ${name} has two entries")
  endif()
  list(APPEND names "${name}")
  set(previous "${number}")
  if(NOT has_text)
    set(text "${name}")
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(APPEND ids "constexpr unsigned ${name} = ${number};\n")
  string(APPEND entries "    {${number}u, \"${text}\"},\n")
endforeach()

file(READ "${XML}" hex HEX)
if(hex STREQUAL "")
  message(FATAL_ERROR "${XML} is empty")
endif()
# Sixteen bytes per line keep the generated source readable in a debugger.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line_of_bytes)
string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")

write_if_changed("${OUT_DIR}/stringids.h" "#pragma once
// Generated from the string table; edit resources/strings/stringtable.txt instead.

${ids}")

write_if_changed("${OUT_DIR}/stringsdata.cpp" "// Generated from the string database and the string table; do not edit.
#include \"strings/stringtable.h\"

namespace {

const unsigned char kDatabase[] = {
    ${bytes}
};

const StringTableEntry kTable[] = {
${entries}};

} // namespace

std::string_view embeddedStringDatabase()
{
    return {reinterpret_cast<const char*>(kDatabase), sizeof kDatabase};
}

std::span<const StringTableEntry> embeddedStringTable()
{
    return kTable;
}
")

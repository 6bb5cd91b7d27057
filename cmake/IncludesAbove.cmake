# For the layering checks run with `cmake -P`. Appends to the list `out_var` each include line of
# `file` that names a project header of a folder above layer `own` of `layers` (folders from the
# bottom up). `prefix` stands before the folder in the include ("" for src/, "ui/" for src/ui/);
# project headers are included with quotes and their folder: "model/network.h". A folder the list
# does not name counts as above.
function(velora_includes_above file prefix layers own out_var)
  set(found ${${out_var}})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${prefix}[^\"/]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"${prefix}([^\"/]+)/.*$" "\\1" folder "${line}")
    list(FIND layers ${folder} target)
    if(target LESS 0 OR target GREATER own)
      list(APPEND found "${file}: ${line}")
    endif()
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

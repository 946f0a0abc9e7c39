# Fails when a source file includes from a folder that the README's layout
# table does not name for its own folder, so includes run one way down the
# table.
# Run as: cmake -DSOURCE_DIR=<folder holding the source folders>
#               [-DLAYOUT_TABLE=<README.md>] -P include_direction.cmake
#
# The table's rows read "| `src/<folder>` | what it holds | folders |"; a
# folder may include from itself and from the folders its row lists. An
# include of any other folder, or a folder without a row, is an error, so a
# new folder has to take its place in the table before it builds.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
file(REAL_PATH ${SOURCE_DIR} SOURCE_DIR BASE_DIRECTORY $ENV{PWD})
if(NOT LAYOUT_TABLE)
  set(LAYOUT_TABLE ${SOURCE_DIR}/../README.md)
endif()

file(STRINGS ${LAYOUT_TABLE} rows REGEX "^\\| `src/[a-z_]+` \\|")
if(NOT rows)
  message(FATAL_ERROR "${LAYOUT_TABLE} has no layout table")
endif()
foreach(row IN LISTS rows)
  string(REGEX MATCH "^\\| `src/([a-z_]+)` \\|[^|]*\\|([^|]*)\\|" matched "${row}")
  set(folder ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[a-z_]+" uses "${CMAKE_MATCH_2}")
  list(REMOVE_ITEM uses nothing of ours)
  set(allowed_${folder} ${folder} ${uses})
endforeach()

file(GLOB subsystems RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(known_folders)
foreach(folder IN LISTS subsystems)
  if(IS_DIRECTORY ${SOURCE_DIR}/${folder})
    list(APPEND known_folders ${folder})
  endif()
endforeach()

set(violations)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder ${source})
  if(NOT DEFINED allowed_${folder})
    list(APPEND violations "${source}: folder '${folder}' has no row in the layout table")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
    if(NOT target MATCHES "/")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target_folder ${target})
    # Qt and system headers with a path (<QtCore/...>, <sys/...>) are not ours.
    list(FIND known_folders ${target_folder} known)
    if(known EQUAL -1)
      continue()
    endif()
    list(FIND allowed_${folder} ${target_folder} allowed)
    if(allowed EQUAL -1)
      list(JOIN allowed_${folder} ", " names)
      list(APPEND violations "${source}: includes ${target} (${folder} may include only: ${names})")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "Includes against the layout table:\n  ${report}")
endif()
list(LENGTH sources count)
message(STATUS "Include direction holds in ${count} files")

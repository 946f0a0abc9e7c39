# Fails when a source file includes from a folder above its own, so includes
# run one way: database -> kit -> journals -> analysis, maintenance,
# transfer -> shell.
# Run as: cmake -DSOURCE_DIR=<folder holding the subsystem folders> -P include_direction.cmake
#
# A folder may include from itself and from the folders listed for it; an
# include of any other folder, or a folder not listed here, is an error, so a
# new subsystem has to take its place in the order before it builds.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
file(REAL_PATH ${SOURCE_DIR} SOURCE_DIR BASE_DIRECTORY $ENV{PWD})

set(allowed_database database)
set(allowed_kit database)
set(allowed_journals database kit)
set(allowed_analysis database kit journals)
# The restore program and the backup page share the restore command line and
# the backup names, so these two see each other.
set(allowed_maintenance database kit journals restore)
# The restore tool is a program of its own beside the main one, so it may
# take the program's identity from shell.
set(allowed_restore database maintenance shell)
# The data transfer reads and writes every journal; the shell offers it.
set(allowed_transfer database kit journals)
set(allowed_shell database kit journals analysis maintenance transfer)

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
    list(APPEND violations "${source}: folder '${folder}' has no place in the include order")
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
    if(known EQUAL -1 OR target_folder STREQUAL folder)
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
  message(FATAL_ERROR "Includes against the layer order:\n  ${report}")
endif()
list(LENGTH sources count)
message(STATUS "Include direction holds in ${count} files")

# One static library per source folder, named torvo_<folder>.
#
#   torvo_folder_library(<folder>
#     [CORE <sources>...]     plain logic: Qt Core and Gui only
#     [WIDGETS <sources>...]  pages and widgets: add Qt Widgets
#     [USES <folders>...]     the folders below it that its includes name
#     [LINK <targets>...])    further libraries its sources need
#
# The folders it uses are linked PRIVATE, so what a folder may see is stated
# here as well as in the include check, in the README's order. The fuzz build
# compiles only the plain logic, so a widget include there does not compile.
function(torvo_folder_library folder)
  cmake_parse_arguments(arg "" "" "CORE;WIDGETS;USES;LINK" ${ARGN})
  set(target torvo_${folder})
  add_library(${target} STATIC ${arg_CORE})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui ${arg_LINK})
  foreach(used IN LISTS arg_USES)
    target_link_libraries(${target} PRIVATE torvo_${used})
  endforeach()
  if(arg_WIDGETS AND NOT TORVO_FUZZ_BUILD)
    target_sources(${target} PRIVATE ${arg_WIDGETS})
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
    target_precompile_headers(${target} PRIVATE <QtWidgets>)
  endif()
endfunction()

# The folders of the product are layers. Each is a library that links only
# the layers below it, and whose sources include headers of only those layers
# and their own: an include that runs the wrong way fails the build, with the
# file and the header, before anything of that layer compiles.
#
#   zel_layer(<folder> STATIC|OBJECT [ALLOWS <layer>...] SOURCES <file>...)
#
# makes the library <folder>_layer. The public contract between host and
# plug-in, include/zelmora/, is the layer "contract", included as "zelmora/...".

add_library(contract_layer INTERFACE)
target_include_directories(contract_layer INTERFACE ${CMAKE_SOURCE_DIR}/include)
set_property(TARGET contract_layer PROPERTY ZEL_INCLUDES zelmora)

function(zel_layer folder kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ALLOWS;SOURCES")
  set(target ${folder}_layer)
  add_library(${target} ${kind} ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY ZEL_INCLUDES ${folder})
  set(includes ${folder})
  foreach(layer IN LISTS arg_ALLOWS)
    target_link_libraries(${target} PUBLIC ${layer}_layer)
    get_target_property(prefix ${layer}_layer ZEL_INCLUDES)
    string(APPEND includes ",${prefix}")
  endforeach()
  zel_apply_settings(${target})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${folder}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFOLDER=${folder} -DALLOWED=${includes}
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(${folder}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${folder}_includes)
endfunction()

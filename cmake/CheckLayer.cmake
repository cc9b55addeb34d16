# Fails when a source of a layer includes a header from a folder the layer
# may not use; writes STAMP when every include runs the right way.
#
#   cmake -DSOURCE_DIR=... -DFOLDER=engine -DALLOWED=engine,parse,zelmora
#         -DSTAMP=file -P CheckLayer.cmake
#
# Every quoted include with a folder counts: "parse/number_text.h" is one of
# parse/; a header named without a folder (a generated one) is not checked.
cmake_minimum_required(VERSION 3.20)
file(GLOB sources ${SOURCE_DIR}/${FOLDER}/*.h ${SOURCE_DIR}/${FOLDER}/*.cpp)
string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "," "/, " allowedText "${ALLOWED}")
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*\"(([^\"/]+)/[^\"]*)\"")
set(wrong "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "${include_pattern}")
  file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${include_pattern}" header "${line}")
    if(NOT CMAKE_MATCH_2 IN_LIST allowed)
      string(APPEND wrong "${name} includes ${CMAKE_MATCH_1}: ${FOLDER}/ may include only ${allowedText}/\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "${wrong}")
endif()
file(WRITE ${STAMP} "")

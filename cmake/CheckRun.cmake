# Runs COMMAND (a list) and checks how it went; prints its output either way,
# so the test's log shows the run.
#
#   cmake -DCOMMAND=... [-DSUCCEEDS=ON] [-DEXPECTED=regex] [-DFRESH=folder]
#         [-DFILES=a;b] [-DSAME=written;committed] -P CheckRun.cmake
#
# SUCCEEDS ON: the exit status must be 0; otherwise it must not be.
# EXPECTED: the output must match. FRESH: a folder removed before the run.
# FILES: must exist and not be empty afterwards. SAME: the file the command
# wrote must equal the committed one.
if(FRESH)
  file(REMOVE_RECURSE ${FRESH})
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(SUCCEEDS AND NOT result EQUAL 0)
  message(FATAL_ERROR "expected exit status 0, got ${result}")
elseif(NOT SUCCEEDS AND result EQUAL 0)
  message(FATAL_ERROR "expected a non-zero exit, got 0")
endif()
if(EXPECTED AND NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "expected output matching: ${EXPECTED}")
endif()
foreach(path IN LISTS FILES)
  if(EXISTS ${path})
    file(SIZE ${path} size)
  endif()
  if(NOT EXISTS ${path} OR size EQUAL 0)
    message(FATAL_ERROR "not written: ${path}")
  endif()
endforeach()
if(SAME)
  list(GET SAME 0 written)
  list(GET SAME 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${written} ${committed} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${committed} differs from what the program writes now, ${written}")
  endif()
endif()

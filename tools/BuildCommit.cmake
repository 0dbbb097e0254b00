# Writes OUT (a header defining TD_COMMIT) with the checkout's commit, "-dirty" when files differ
# from it, or "unknown" outside git. Run at every build; the file only changes with the commit, so
# only what includes it is rebuilt. -DSOURCE -DOUT
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  # A checkout of another user (root building it, a container's mounted folder) is still read:
  # whoever builds it runs its code anyway, so trusting its git settings adds nothing.
  set(GIT_EXECUTABLE ${GIT_EXECUTABLE} -c safe.directory=*)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD WORKING_DIRECTORY ${SOURCE}
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND head)
    set(commit ${head})
    execute_process(COMMAND ${GIT_EXECUTABLE} diff --quiet HEAD -- WORKING_DIRECTORY ${SOURCE}
                    RESULT_VARIABLE dirty ERROR_QUIET)
    if(dirty)
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()
set(text "#pragma once\n// Made by tools/BuildCommit.cmake at build time.\n#define TD_COMMIT \"${commit}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()

# Records an autoplayed run and replays it: the replay gives the game only the recorded inputs
# and state commands, so it matches only if the autoplayer acted through inputs alone.
# -DGAME -DSCRIPT -DWORK -DASSETS
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${GAME}" --headless --script "${SCRIPT}" --save-dir "${WORK}/played" --assets "${ASSETS}"
                        --record "${WORK}/run.replay"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ended with ${result}")
endif()
execute_process(COMMAND "${GAME}" --replay "${WORK}/run.replay" --save-dir "${WORK}/replayed" --assets "${ASSETS}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result EQUAL 0 OR NOT "${out}${err}" MATCHES "and the end match")
  message(FATAL_ERROR "the recorded autoplayed run does not replay (${result})")
endif()

# Replays one golden recording: every state hash, the end hash and the key figures it ends with
# must match, and it must end in a win. -DGAME -DREPLAY -DASSETS
execute_process(COMMAND "${GAME}" --replay "${REPLAY}" --assets "${ASSETS}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${REPLAY} ended with ${result}; if the rules changed on purpose, re-record the goldens: "
                      "cmake --build BUILD --target record_replays (docs/driver.md)")
endif()
if(NOT out MATCHES " won=1")
  message(FATAL_ERROR "${REPLAY} does not end in a win")
endif()

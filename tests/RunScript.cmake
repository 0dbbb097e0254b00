# Runs one scripted headless game from a fresh save folder, so that a second test run starts
# where a new player would; its screenshots and dumps go to OUT. -DGAME -DSCRIPT -DSAVE -DASSETS -DOUT
file(REMOVE_RECURSE "${SAVE}")
execute_process(COMMAND "${GAME}" --headless --script "${SCRIPT}" --save-dir "${SAVE}" --out "${OUT}"
                        --assets "${ASSETS}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ended with ${result}")
endif()

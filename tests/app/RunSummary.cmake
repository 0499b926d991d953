# Runs a short headless game and checks the exit codes and the summary line.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${TIDEBREAK} --headless --seconds 2 --summary --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run failed (${rc}): ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
string(JSON frames GET "${last}" frames)
string(JSON sim GET "${last}" simSeconds)
if(NOT frames EQUAL 120)
  message(FATAL_ERROR "expected 120 frames in 2 s at 1/60, got ${frames}: ${last}")
endif()
if(sim LESS 1.99 OR sim GREATER 2.01)
  message(FATAL_ERROR "expected simSeconds 2, got ${sim}")
endif()
foreach(key levels coins money distance maxCombo rushes wallSeconds)
  string(JSON v ERROR_VARIABLE missing GET "${last}" ${key})
  if(missing)
    message(FATAL_ERROR "summary has no ${key}: ${last}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/data/settings.db)
  message(FATAL_ERROR "no settings.db in the data folder")
endif()

# A data folder that cannot be created is a start-up failure with exit code 1.
file(WRITE ${WORK}/blocker "not a folder")
execute_process(COMMAND ${TIDEBREAK} --headless --seconds 0.1 --data-dir ${WORK}/blocker/data
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "blocker")
  message(FATAL_ERROR "expected exit 1 naming the folder, got ${rc}: ${err}")
endif()

# A wrong flag value names the flag and exits with 2.
execute_process(COMMAND ${TIDEBREAK} --seconds soon RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--seconds")
  message(FATAL_ERROR "expected exit 2 naming --seconds, got ${rc}: ${err}")
endif()

# A flag is never taken as the value of the one before it, and a headless run with nobody to play
# its levels is refused rather than run for ever.
foreach(args "--record;--seconds;1" "--headless;--levels;1")
  execute_process(COMMAND ${TIDEBREAK} ${args} --data-dir ${WORK}/data WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  list(GET args 0 named)
  if(args MATCHES "levels")
    set(named --levels)
  endif()
  if(NOT rc EQUAL 2 OR NOT err MATCHES "${named}" OR EXISTS ${WORK}/--seconds)
    message(FATAL_ERROR "expected exit 2 naming ${named} for ${args}, got ${rc}: ${err}")
  endif()
endforeach()

# Fixed steps run exactly round(S / dt) frames: 6300 s at 0.7 s is 9000 frames, where summing the
# steps would come out a frame long.
execute_process(COMMAND ${TIDEBREAK} --headless --seconds 6300 --fixed-dt 0.7 --summary --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
string(JSON frames GET "${last}" frames)
string(JSON sim GET "${last}" simSeconds)
if(NOT rc EQUAL 0 OR NOT frames EQUAL 9000 OR sim LESS 6299.999 OR sim GREATER 6300.001)
  message(FATAL_ERROR "expected 9000 frames and 6300 s, got ${rc}: ${last}")
endif()

# Out-of-range steps are refused when the command line is read.
execute_process(COMMAND ${TIDEBREAK} --headless --fixed-dt 1e-300 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--fixed-dt")
  message(FATAL_ERROR "expected exit 2 naming --fixed-dt, got ${rc}: ${err}")
endif()

# Records a headless autoplay run, replays the recording headless and expects the same summary.
file(REMOVE_RECURSE ${WORK})
set(rec ${WORK}/run.input)
execute_process(COMMAND ${TIDEBREAK} --headless --autoplay --seconds 20 --fixed-dt 0.02 --seed 77 --summary
  --record ${rec} --data-dir ${WORK}/first RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "recorded run failed (${rc}): ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" recorded "${out}")
file(READ ${rec} text)
if(NOT text MATCHES "^tidebreak-input 1\nseed 77\nflags --headless --autoplay" OR NOT text MATCHES "\nend 1000\n$")
  message(FATAL_ERROR "unexpected recording:\n${text}")
endif()

execute_process(COMMAND ${TIDEBREAK} --headless --replay ${rec} --summary --data-dir ${WORK}/second
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "replay failed (${rc}): ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" replayed "${out}")
# Wall-clock figures differ between any two runs.
foreach(summary recorded replayed)
  foreach(key wallSeconds fpsAvg fps1Low fps01Low)
    string(JSON ${summary} REMOVE "${${summary}}" ${key})
  endforeach()
endforeach()
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "the replay differs:\nrecorded ${recorded}\nreplayed ${replayed}")
endif()

# A file that is not a recording is a start-up failure naming it.
file(WRITE ${WORK}/bad.input "seed 1\n")
execute_process(COMMAND ${TIDEBREAK} --headless --replay ${WORK}/bad.input --data-dir ${WORK}/third
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "bad.input")
  message(FATAL_ERROR "expected exit 1 naming the file, got ${rc}: ${err}")
endif()

# A replay stops at --seconds like any run: 2 s of the recording's 0.02 s frames.
execute_process(COMMAND ${TIDEBREAK} --headless --replay ${rec} --seconds 2 --summary --data-dir ${WORK}/fourth
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
string(JSON frames ERROR_VARIABLE missing GET "${last}" frames)
if(NOT rc EQUAL 0 OR NOT frames EQUAL 100)
  message(FATAL_ERROR "expected a replay of 100 frames, got ${rc}: ${last} ${err}")
endif()

# What cannot be a recording is refused at start-up: devices that never end, a run of endless frames.
file(WRITE ${WORK}/endless.input "tidebreak-input 1\nseed 1\nend 9223372036854775807\n")
foreach(input /dev/zero /dev/full ${WORK}/endless.input)
  execute_process(COMMAND ${TIDEBREAK} --headless --replay ${input} --data-dir ${WORK}/fifth
    RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot replay: ${input}")
    message(FATAL_ERROR "expected exit 1 naming ${input}, got ${rc}: ${err}")
  endif()
endforeach()

# The recording fixes the seed: asking for another is a bad command line.
execute_process(COMMAND ${TIDEBREAK} --headless --replay ${rec} --seed 5 --data-dir ${WORK}/sixth
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--seed")
  message(FATAL_ERROR "expected exit 2 naming --seed, got ${rc}: ${err}")
endif()

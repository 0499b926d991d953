# Renders a short offscreen run and checks the screenshot is a PNG of the asked size.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${TIDEBREAK} --seconds 0.5 --size 270x480 --data-dir ${WORK}/data --screenshot ${WORK}/shot.png
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "offscreen run failed (${rc}): ${err}")
endif()
file(READ ${WORK}/shot.png header LIMIT 24 HEX)
# The signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG: ${header}")
endif()
if(NOT size STREQUAL "0000010e000001e0")
  message(FATAL_ERROR "expected 270x480, IHDR reads ${size}")
endif()

# A screenshot folder that is missing is a start-up failure, before any frame runs (no summary).
execute_process(COMMAND ${TIDEBREAK} --seconds 600 --summary --data-dir ${WORK}/data
  --screenshot ${WORK}/missing/shot.png RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "missing" OR NOT out STREQUAL "")
  message(FATAL_ERROR "expected exit 1 at start-up naming the folder, got ${rc}: ${err} ${out}")
endif()

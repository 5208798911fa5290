# Runs shots.vsh with --shots into a fresh folder WORK; the folder must hold 001.png and 002.png, which
# differ, and nothing else.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${VELTARO} --script ${SCRIPT} --shots ${WORK} RESULT_VARIABLE status OUTPUT_QUIET
                ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the script ended with status ${status}: ${errors}")
endif()
file(GLOB written RELATIVE ${WORK} ${WORK}/*)
if(NOT written STREQUAL "001.png;002.png")
    message(FATAL_ERROR "pictures written: '${written}', expected 001.png;002.png")
endif()
file(SHA256 ${WORK}/001.png first)
file(SHA256 ${WORK}/002.png second)
if(first STREQUAL second)
    message(FATAL_ERROR "the two pictures are the same")
endif()

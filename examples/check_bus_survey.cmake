# Runs bus_survey on one simulated bridge board and checks what it prints.
# Usage: cmake -DPROGRAM=<bus_survey> [-DEMULATOR=<wine>] [-DLANGUAGE=<LANG> -DMARCH=<its March>]
#              -P check_bus_survey.cmake
set(ENV{PELKHID_SIM} 1)
if(LANGUAGE)
  # Wine takes the user's locale from LC_ALL, when the Linux machine lacks that locale too.
  set(ENV{LANG} ${LANGUAGE})
  set(ENV{LC_ALL} ${LANGUAGE})
else()
  set(MARCH March)
  set(ENV{LANG} C)
  unset(ENV{LC_ALL})
endif()
unset(ENV{LC_TIME})
unset(ENV{PELKHID_TRACE})
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 60)
set(expected "bridge boards: 1
Firmware Version 1.3 - 2026/${MARCH}/15
I2C addresses that answer: 0x28
calibrator DAC register: 0x00
")
if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "bus_survey exited with ${result}\n--- printed:\n${output}--- expected:\n${expected}"
                      "--- errors:\n${errors}")
endif()

# Checks that the shared library exports exactly the C interface: the 25 bridge functions, the
# message handler and exchange observer setters and the simulation controls of pelkhid_sim.h, and no other symbol.
# Usage: cmake -DNM=<nm> -DLIBRARY=<libpelkhid.so> -DSIM_HEADER=<pelkhid_sim.h> -P check_exports.cmake
#        (for a DLL: -DOBJDUMP=<the target's objdump> -DLIBRARY=<pelkhid.dll>)
# With -DLIST_TO=<file> it also writes the sorted names there, one a line.
set(bridge_exports
  pelkHID_connect pelkHID_closeHandles
  pelkHID_doI2CRead pelkHID_doI2CWrite pelkHID_probeI2CAddress pelkHID_toggleSCL
  pelkHID_getI2COptions pelkHID_setI2COptions
  pelkHID_getSMBusFrequency pelkHID_getSMBusTimerCount pelkHID_setSMBusTimerCount
  pelkHID_getSPIClockDivisor pelkHID_setSPIClockDivisor pelkHID_getSPIOptions pelkHID_setSPIOptions
  pelkHID_doSPITransaction pelkHID_getSystemClockFrequency
  pelkHID_setGPIOConfiguration pelkHID_getGPIOConfiguration pelkHID_setGPIOValue pelkHID_getGPIOValue
  pelkHID_getLEDState pelkHID_setLEDState pelkHID_indicateSelectedModule pelkHID_showVersion)
list(LENGTH bridge_exports bridge_count)
if(NOT bridge_count EQUAL 25)
  message(FATAL_ERROR "the list names ${bridge_count} bridge exports, not 25")
endif()

file(READ "${SIM_HEADER}" sim_header)
string(REGEX MATCHALL "pelk(Sim|Bench)_[A-Za-z0-9_]+\\(" sim_calls "${sim_header}")
set(sim_exports)
foreach(call IN LISTS sim_calls)
  string(REPLACE "(" "" name "${call}")
  list(APPEND sim_exports ${name})
endforeach()
list(REMOVE_DUPLICATES sim_exports)
list(LENGTH sim_exports sim_count)
if(sim_count LESS 10)
  message(FATAL_ERROR "found only ${sim_count} simulation functions in ${SIM_HEADER}")
endif()

# Information exports beyond the bridge commands.
set(info_exports pelkHID_getLibraryVersion pelkHID_getDevicePath pelkHID_getSerialNumber
  pelkHID_getFirmwareVersion pelkHID_isBoardPresent pelkHID_countAttachedBoards pelkHID_claimBoard)
set(expected ${bridge_exports} pelkHID_setMessageHandler pelkHID_setExchangeObserver ${info_exports} ${sim_exports})
list(SORT expected)

set(defined)
if(OBJDUMP)
  # A DLL: the names of its export table ("[Ordinal/Name Pointer] Table" rows "[  n] name").
  execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE dump_output RESULT_VARIABLE dump_result)
  if(NOT dump_result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${LIBRARY}")
  endif()
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]*\\[[ 0-9]+\\] [^\n]*\n)*)" table "${dump_output}")
  string(REGEX MATCHALL "\\[[ 0-9]+\\] [^\n]+" rows "${CMAKE_MATCH_1}")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\\[[ 0-9]+\\] " "" name "${row}")
    list(APPEND defined ${name})
  endforeach()
else()
  execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                  OUTPUT_VARIABLE nm_output RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
  endif()
  string(REPLACE "\n" ";" nm_lines "${nm_output}")
  foreach(line IN LISTS nm_lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] +([^ ]+)$")
      list(APPEND defined ${CMAKE_MATCH_1})
    endif()
  endforeach()
endif()
list(SORT defined)

set(missing ${expected})
list(REMOVE_ITEM missing ${defined})
set(extra ${defined})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "exports differ from the C interface\n  missing: ${missing}\n  extra: ${extra}")
endif()
if(LIST_TO)
  list(JOIN defined "\n" text)
  file(WRITE "${LIST_TO}" "${text}\n")
endif()
list(LENGTH defined defined_count)
message(STATUS "${defined_count} exports, as the headers declare")

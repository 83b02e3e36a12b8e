# Every text of the program that goes through tr() has a finished translation: lupdate reads the
# sources into a copy of the translation file (a text it has not seen comes in unfinished), and any
# unfinished entry fails the check, named with its context.
#   cmake -DLUPDATE=... -DSOURCES=evalapp/src -DTS=....ts -DWORK=folder -P check_translations.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
execute_process(COMMAND ${LUPDATE} -silent -locations none ${SOURCES} -ts ${copy}
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(failed)
  message(FATAL_ERROR "lupdate failed: ${out}${err}")
endif()
if(err MATCHES "lacks Q_OBJECT|Cannot invoke tr|Discarding unconsumed")
  message(FATAL_ERROR "lupdate cannot read every text:\n${err}")
endif()
file(READ ${copy} ts)
string(REGEX MATCHALL "<name>[^<]*</name>|<source>[^<]*</source>[ \t\r\n]*(<comment>[^<]*</comment>[ \t\r\n]*)?<translation type=\"unfinished\""
       found "${ts}")
set(context "")
set(unfinished "")
foreach(item IN LISTS found)
  if(item MATCHES "^<name>([^<]*)</name>")
    set(context "${CMAKE_MATCH_1}")
  elseif(item MATCHES "^<source>([^<]*)</source>")
    string(APPEND unfinished "  ${context}: ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(unfinished)
  message(FATAL_ERROR "Texts without a finished translation in ${name} (run lupdate on evalapp/src and "
                      "translate them):\n${unfinished}")
endif()
message(STATUS "${name}: every text of the sources has a finished translation")

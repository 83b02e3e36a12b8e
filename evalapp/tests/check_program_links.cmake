# The program links no database client: its records modules bring them when the bench view first
# reads records. The SQLite reader links SQLite and not the PostgreSQL client (libpq and what it
# brings: TLS, Kerberos, LDAP), which only the PostgreSQL reader links. Every file is read the same
# way and one must match each pattern, so a pattern that matches nothing cannot pass unseen.
#   cmake -DREADELF=... -DPROGRAM=... -DSQLITE_MODULE=... -DPOSTGRES_MODULE=... -P check_program_links.cmake
set(sqlite "NEEDED[^\n]*\\[(libsqlite3)")
set(postgres "NEEDED[^\n]*\\[(libpq|libssl|libcrypto|libkrb5|libgssapi|libldap)")

function(needed file out)
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "readelf cannot read ${file}")
  endif()
  set(${out} "${dynamic}" PARENT_SCOPE)
endfunction()

needed(${PROGRAM} program)
foreach(client IN ITEMS sqlite postgres)
  if(program MATCHES "${${client}}")
    message(FATAL_ERROR "${PROGRAM} links ${CMAKE_MATCH_1}; only the records modules may")
  endif()
endforeach()

needed(${SQLITE_MODULE} module)
if(NOT module MATCHES "${sqlite}")
  message(FATAL_ERROR "${SQLITE_MODULE} does not link SQLite")
endif()
if(module MATCHES "${postgres}")
  message(FATAL_ERROR "${SQLITE_MODULE} links ${CMAKE_MATCH_1}; only the PostgreSQL reader may")
endif()

needed(${POSTGRES_MODULE} module)
if(NOT module MATCHES "${postgres}")
  message(FATAL_ERROR "${POSTGRES_MODULE} does not link the PostgreSQL client")
endif()

# The program links no database client (SQLite, libpq and what libpq brings: TLS, Kerberos, LDAP):
# its records module brings them when the bench view first reads records. The module is read the
# same way and must link SQLite, so a pattern that matches nothing cannot pass unseen.
#   cmake -DREADELF=... -DPROGRAM=... -DMODULE=... -P check_program_links.cmake
set(clients "NEEDED[^\n]*\\[(libpq|libsqlite3|libssl|libcrypto|libkrb5|libgssapi|libldap)")
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE program RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
if(program MATCHES "${clients}")
  message(FATAL_ERROR "${PROGRAM} links ${CMAKE_MATCH_1}; only the records module may")
endif()
execute_process(COMMAND ${READELF} -d ${MODULE} OUTPUT_VARIABLE module RESULT_VARIABLE failed)
if(failed OR NOT module MATCHES "${clients}")
  message(FATAL_ERROR "${MODULE} links no database client")
endif()

# The program for Windows as a folder that runs where it is unpacked: the program and pelkhid.dll,
# Qt's DLLs with the windows platform and the windowsvista style plugins, and the compiler's runtime
# DLLs (libstdc++-6.dll stripped of its debug sections: 20 MB less). `windows_bundle` makes the
# folder <build>/VCX5120A_1_3-<version>-win64 and its zip beside it; `windows_installer` makes the
# NSIS installer from the folder (when makensis is found). Where the station is built, the records
# modules (vcx5120a_records.dll and vcx5120a_records_postgres.dll) lie beside the program, which
# looks for them there, with SQLite's and libpq's DLLs, and vcxctl.exe.
set(EVALAPP_BUNDLE_NAME ${EVALAPP_PROGRAM_NAME}-${EVALAPP_PROGRAM_VERSION}-win64)
set(EVALAPP_BUNDLE_DIR ${CMAKE_BINARY_DIR}/${EVALAPP_BUNDLE_NAME})
get_target_property(evalapp_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(evalapp_qt_bin_dir ${evalapp_qt_core_dll} DIRECTORY)
get_filename_component(evalapp_qt_prefix ${evalapp_qt_bin_dir} DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll OUTPUT_VARIABLE evalapp_libstdcxx
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll OUTPUT_VARIABLE evalapp_libgcc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(evalapp_winpthread libwinpthread-1.dll PATHS /usr/${PELKHID_MINGW_TRIPLE}/lib NO_CMAKE_FIND_ROOT_PATH)
find_program(EVALAPP_MINGW_STRIP ${PELKHID_MINGW_TRIPLE}-strip)

set(evalapp_records_files)
set(evalapp_records_targets)
if(TARGET vcx5120a_records)
  # The DLLs lie in the bin/ of each library's pkg-config prefix (scripts/windows-deps' layout).
  find_package(PkgConfig REQUIRED)
  pkg_get_variable(evalapp_sqlite3_prefix sqlite3 prefix)
  pkg_get_variable(evalapp_libpq_prefix libpq prefix)
  set(evalapp_records_targets vcx5120a_records vcx5120a_records_postgres)
  set(evalapp_records_files $<TARGET_FILE:vcx5120a_records> $<TARGET_FILE:vcx5120a_records_postgres>
                            ${evalapp_sqlite3_prefix}/bin/sqlite3.dll ${evalapp_libpq_prefix}/bin/libpq.dll)
endif()
if(TARGET vcxctl)
  # The command-line tool with the station, beside the program: the same DLLs serve both.
  list(APPEND evalapp_records_files $<TARGET_FILE:vcxctl>)
  list(APPEND evalapp_records_targets vcxctl)
endif()

add_custom_target(windows_bundle
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${EVALAPP_BUNDLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EVALAPP_BUNDLE_DIR}/platforms ${EVALAPP_BUNDLE_DIR}/styles
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${EVALAPP_PROGRAM_NAME}> $<TARGET_FILE:pelkhid>
          ${evalapp_qt_bin_dir}/Qt6Core.dll ${evalapp_qt_bin_dir}/Qt6Gui.dll ${evalapp_qt_bin_dir}/Qt6Widgets.dll
          ${evalapp_libgcc} ${evalapp_winpthread} ${evalapp_records_files} ${EVALAPP_BUNDLE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${evalapp_qt_prefix}/plugins/platforms/qwindows.dll ${EVALAPP_BUNDLE_DIR}/platforms/
  COMMAND ${CMAKE_COMMAND} -E copy ${evalapp_qt_prefix}/plugins/styles/qwindowsvistastyle.dll
          ${EVALAPP_BUNDLE_DIR}/styles/
  COMMAND ${EVALAPP_MINGW_STRIP} --strip-debug -o ${EVALAPP_BUNDLE_DIR}/libstdc++-6.dll ${evalapp_libstdcxx}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
          ${PROJECT_SOURCE_DIR}/packaging/windows/qt.conf ${PROJECT_SOURCE_DIR}/packaging/changelog
          ${EVALAPP_BUNDLE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E rm -f ${EVALAPP_BUNDLE_DIR}.zip
  COMMAND ${CMAKE_COMMAND} -E tar cf ${EVALAPP_BUNDLE_DIR}.zip --format=zip ${EVALAPP_BUNDLE_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${EVALAPP_PROGRAM_NAME} pelkhid ${evalapp_records_targets}
  COMMENT "Windows folder and zip: ${EVALAPP_BUNDLE_DIR}"
  VERBATIM)

find_program(EVALAPP_MAKENSIS makensis)
if(EVALAPP_MAKENSIS)
  add_custom_target(windows_installer
    COMMAND ${EVALAPP_MAKENSIS} -V2 -DPROGRAM_NAME=${EVALAPP_PROGRAM_NAME} -DPROGRAM_VERSION=${EVALAPP_PROGRAM_VERSION}
            -DPROGRAM_TITLE=${EVALAPP_PROGRAM_TITLE} -DBUNDLE_DIR=${EVALAPP_BUNDLE_DIR}
            -DOUT_FILE=${CMAKE_BINARY_DIR}/${EVALAPP_BUNDLE_NAME}-setup.exe
            ${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi
    DEPENDS windows_bundle
    COMMENT "NSIS installer: ${CMAKE_BINARY_DIR}/${EVALAPP_BUNDLE_NAME}-setup.exe"
    VERBATIM)
endif()

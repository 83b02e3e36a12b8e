# Tests of the window: the real frmMain, headless, against simulated boards, with scripted
# message boxes. They link libpelkhid for the simulation controls; the program's run-time
# binding then finds that same loaded library beside the test executable.

# A stand-in bridge library that lacks most exports, for the missing-export path.
add_library(pelkhid_partial MODULE ${CMAKE_CURRENT_LIST_DIR}/pelkhid_partial.c)
target_include_directories(pelkhid_partial PRIVATE ${PROJECT_SOURCE_DIR}/hidbridge/include)
# One that lacks only the I2C read, which the program first calls long after its start.
add_library(pelkhid_without_i2c_read MODULE ${CMAKE_CURRENT_LIST_DIR}/pelkhid_without_i2c_read.c)
target_include_directories(pelkhid_without_i2c_read PRIVATE ${PROJECT_SOURCE_DIR}/hidbridge/include)

add_executable(evalapp_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_message_boxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_window_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_window_startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_library_binding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_message_boxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_window_menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_board_watch.cpp
)
set_target_properties(evalapp_window_tests PROPERTIES AUTOMOC ON)
target_include_directories(evalapp_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(evalapp_window_tests PRIVATE evalapp_window pelkhid Qt6::Test GTest::gtest)
target_compile_definitions(evalapp_window_tests PRIVATE
  VCX_PROGRAM_PATH="$<TARGET_FILE:VCX5120A_1_3>"
  VCX_PARTIAL_LIBRARY="$<TARGET_FILE:pelkhid_partial>"
  VCX_LIBRARY_WITHOUT_I2C_READ="$<TARGET_FILE:pelkhid_without_i2c_read>")
add_dependencies(evalapp_window_tests VCX5120A_1_3 pelkhid_partial pelkhid_without_i2c_read)
gtest_discover_tests(evalapp_window_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 30)

# Development tool: a picture of the window (see window_screenshot.cpp).
add_executable(evalapp_window_screenshot ${CMAKE_CURRENT_LIST_DIR}/window_screenshot.cpp)
target_link_libraries(evalapp_window_screenshot PRIVATE evalapp_window pelkhid)

# The calculator's formulas with its texts and pointer, the calculator panel and the notes.
target_sources(evalapp_window_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_calculator_math.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_calculator_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_notes.cpp
)

# Register access, code entry and the mouse wheel.
target_sources(evalapp_window_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/code_entry_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/test_register_access.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_code_from_chip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_program_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_code_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_code_box_paste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mouse_wheel.cpp
)

# The bench view, the connection state in words, keys, settings, translation; the command line.
target_sources(evalapp_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_bench_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_program_options.cpp)

# The measured points of the calibration records: the tests write records through station and the
# window reads them through the records module, found beside the test as beside the program. A
# stand-in module of another interface version is refused.
add_library(records_module_other_version MODULE ${CMAKE_CURRENT_LIST_DIR}/records_module_other_version.c)
target_link_libraries(records_module_other_version PRIVATE evalapp_records_interface)
set_target_properties(records_module_other_version PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_sources(evalapp_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_measured_points.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_wanted_board.cpp ${PROJECT_SOURCE_DIR}/station/tests/postgres_server.cpp)
target_include_directories(evalapp_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/station/tests)
target_link_libraries(evalapp_window_tests PRIVATE station)
target_compile_definitions(evalapp_window_tests PRIVATE
  VCX_RECORDS_OTHER_VERSION="$<TARGET_FILE:records_module_other_version>"
  VCX_RECORDS_MODULE="$<TARGET_FILE:vcx5120a_records>")
add_dependencies(evalapp_window_tests vcx5120a_records vcx5120a_records_postgres records_module_other_version)
find_program(EVALAPP_READELF NAMES readelf)
if(EVALAPP_READELF)
  add_test(NAME program_links_no_database_client
           COMMAND ${CMAKE_COMMAND} -DREADELF=${EVALAPP_READELF} -DPROGRAM=$<TARGET_FILE:VCX5120A_1_3>
                   -DSQLITE_MODULE=$<TARGET_FILE:vcx5120a_records>
                   -DPOSTGRES_MODULE=$<TARGET_FILE:vcx5120a_records_postgres>
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_program_links.cmake)
endif()

# Tests of the program on a simulated bench shared by processes (PELKHID_SIM_BENCH): the window
# beside a real vcxctl process, the bench's boards unplugged and plugged in under it, and the
# bench of --demo in the real program. An executable of their own, since the library uses a
# bench only in a process that never switched to the in-process simulation (pelkSim_reset), as
# the other window tests do.
add_executable(evalapp_simulated_bench_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_message_boxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_simulated_bench_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_demo_simulated_bench.cpp
)
set_target_properties(evalapp_simulated_bench_tests PROPERTIES AUTOMOC ON)
target_include_directories(evalapp_simulated_bench_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(evalapp_simulated_bench_tests PRIVATE evalapp_window pelkhid Qt6::Test GTest::gtest)
target_compile_definitions(evalapp_simulated_bench_tests PRIVATE
  VCX_PROGRAM_PATH="$<TARGET_FILE:VCX5120A_1_3>"
  VCXCTL_PATH="$<TARGET_FILE:vcxctl>")
add_dependencies(evalapp_simulated_bench_tests VCX5120A_1_3 vcxctl)
gtest_discover_tests(evalapp_simulated_bench_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 30)

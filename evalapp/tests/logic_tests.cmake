# Tests of evalapp_logic.
add_executable(evalapp_logic_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_mod_generic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_wait_seconds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_code_byte.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_calculator_math.cpp
)
target_link_libraries(evalapp_logic_tests PRIVATE evalapp_logic GTest::gtest_main Qt6::Core)
gtest_discover_tests(evalapp_logic_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

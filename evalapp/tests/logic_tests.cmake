# Tests of the layers that need neither a widget nor a board: code texts and the typing pause.
add_executable(evalapp_logic_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_code_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_wait_seconds.cpp
)
target_link_libraries(evalapp_logic_tests PRIVATE evalapp_text evalapp_platform GTest::gtest_main Qt6::Core)
gtest_discover_tests(evalapp_logic_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

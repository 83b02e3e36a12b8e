# Tests of the layers that need neither a widget nor a board: code texts, the typing pause and the
# Windows module file check.
add_executable(evalapp_logic_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_code_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_pe_file_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_wait_seconds.cpp
)
target_link_libraries(evalapp_logic_tests PRIVATE evalapp_text evalapp_platform GTest::gtest_main Qt6::Core)
# A real PE file for the Windows module check: a DLL of the mingw-w64 runtime, where it is installed.
find_file(EVALAPP_TEST_DLL libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH)
if(EVALAPP_TEST_DLL)
  target_compile_definitions(evalapp_logic_tests PRIVATE EVALAPP_TEST_DLL="${EVALAPP_TEST_DLL}")
endif()
gtest_discover_tests(evalapp_logic_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# evalapp_logic: the program's pure logic (code texts, key filters, the typing pause, the code
# byte layout, the calculator's formulas). Needs neither a widget nor a board.
add_library(evalapp_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/src/mod_generic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/wait_seconds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/code_byte.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/calculator_math.cpp
)
target_include_directories(evalapp_logic PUBLIC ${CMAKE_CURRENT_LIST_DIR}/src)
target_link_libraries(evalapp_logic PUBLIC Qt6::Core)

if(PELKHID_BUILD_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/tests/logic_tests.cmake)
endif()

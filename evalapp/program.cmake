# The window of the evaluation program as a static library (tests build the real window from it),
# and the program VCX5120A_1_3. The program does not link libpelkhid: it binds it at run time,
# from beside the executable or from the system's library path.
add_library(evalapp_window STATIC
  src/circuit_picture.cpp
  src/dll_project_module.cpp
  src/dorvane_logo.cpp
  src/frm_main_accessible_names.cpp
  src/frm_main_layout.cpp
  src/frm_main_menus.cpp
  src/frm_main_window.cpp
  src/graphical_button.cpp
  src/line_control.cpp
  src/message_boxes.cpp
  src/top_max_scroll_bar.cpp
  # Register access, code entry and the mouse wheel.
  src/code_box_editing.cpp
  src/code_step.cpp
  src/frm_main_code_entry.cpp
  src/frm_main_register.cpp
  src/frm_main_wheel.cpp
  src/mouse_wheel.cpp
  src/thread_sleep.cpp
  src/virtual_key.cpp
  # Headers whose classes moc must see (their names match no source file).
  src/frm_main.h
)
set_target_properties(evalapp_window PROPERTIES AUTOMOC ON)
target_include_directories(evalapp_window PUBLIC src ${PROJECT_SOURCE_DIR}/hidbridge/include)
target_link_libraries(evalapp_window PUBLIC Qt6::Widgets)
if(TARGET evalapp_logic)
  target_link_libraries(evalapp_window PUBLIC evalapp_logic)
endif()

add_executable(VCX5120A_1_3 src/main.cpp src/program_options.cpp)
target_link_libraries(VCX5120A_1_3 PRIVATE evalapp_window)
# A build makes the library the program loads, too.
add_dependencies(VCX5120A_1_3 pelkhid)

if(PELKHID_BUILD_TESTS)
  include(${CMAKE_CURRENT_SOURCE_DIR}/tests/window_tests.cmake)
endif()

# The calculator panel (with the LostFocus of its boxes) and the operational notes.
target_sources(evalapp_window PRIVATE
  src/focus_loss_filter.cpp
  src/focus_loss_filter.h
  src/frm_main_calculator.cpp
  src/frm_main_notes.cpp
)

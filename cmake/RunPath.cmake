# Run paths of the build tree and of the install.
#
# The dynamic loader reads an empty or relative run-path entry against the current folder, so a
# binary with one loads a library planted wherever it is started. CMake gives every binary that is
# installed a build-tree run path ending in an empty entry (the room it keeps for editing in the
# install run path at install time). So a binary that needs a run path of the build tree is not
# installed itself: pelkhid_link_for_install links a copy of it from the same objects with its
# install run path, and that copy is installed.
#
#   pelkhid_link_for_install(<target> [INSTALL_RPATH <entries>...])
#       makes <target>_installed, named as <target>, in <build>/install-link; install that one.
#   pelkhid_add_run_path_test()
#       the test that no binary of <build>/bin and <build>/python has an empty or relative entry.
include_guard(GLOBAL)

function(pelkhid_link_for_install target)
  cmake_parse_arguments(arg "" "" "INSTALL_RPATH" ${ARGN})
  set(copy ${target}_installed)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    add_executable(${copy} $<TARGET_OBJECTS:${target}>)
  elseif(type STREQUAL "MODULE_LIBRARY")
    add_library(${copy} MODULE $<TARGET_OBJECTS:${target}>)
  else()
    message(FATAL_ERROR "pelkhid_link_for_install: ${target} is a ${type}")
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(libraries)
    target_link_libraries(${copy} PRIVATE ${libraries})
  endif()
  add_dependencies(${copy} ${target})
  set_target_properties(${copy} PROPERTIES OUTPUT_NAME ${target})
  # The file's name (a Python module has no "lib" prefix and the interpreter's suffix) and how it
  # links, as the target has them; an empty value counts (an empty PREFIX).
  foreach(property OUTPUT_NAME PREFIX SUFFIX LINK_OPTIONS LINKER_LANGUAGE)
    get_target_property(value ${target} ${property})
    if(NOT value MATCHES "-NOTFOUND$")
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  set_target_properties(${copy} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "${arg_INSTALL_RPATH}"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/install-link
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
endfunction()

function(pelkhid_add_run_path_test)
  set(readelf "${CMAKE_READELF}")
  if(NOT readelf)
    find_program(readelf NAMES readelf REQUIRED)
  endif()
  set(required $<TARGET_FILE:pelkhid>)
  foreach(target vcxctl _pelkhid)
    if(TARGET ${target})
      list(APPEND required $<TARGET_FILE:${target}>)
    endif()
  endforeach()
  add_test(NAME build_tree_run_paths
           COMMAND ${CMAKE_COMMAND} -DREADELF=${readelf}
                   "-DDIRS=${CMAKE_BINARY_DIR}/bin;${CMAKE_BINARY_DIR}/python" "-DREQUIRED=${required}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckRunPaths.cmake)
  # The check itself, on a program linked with an empty and a relative entry.
  add_executable(run_path_fixture ${PROJECT_SOURCE_DIR}/cmake/run_path_fixture.c)
  target_link_options(run_path_fixture PRIVATE "LINKER:-rpath,/usr/lib::lib")
  set_target_properties(run_path_fixture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/run_path_fixture)
  add_test(NAME run_path_check_finds_current_folder_entries
           COMMAND ${CMAKE_COMMAND} -DREADELF=${readelf} -DDIRS=${CMAKE_BINARY_DIR}/run_path_fixture
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckRunPaths.cmake)
  set_tests_properties(run_path_check_finds_current_folder_entries PROPERTIES
    PASS_REGULAR_EXPRESSION "run_path_fixture: run path '/usr/lib::lib': an empty entry, the relative entry 'lib'")
endfunction()

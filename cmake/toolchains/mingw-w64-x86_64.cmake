# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread and
# std::mutex). Programs built here run on the build machine under Wine (tests, discovery).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PELKHID_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
find_program(PELKHID_WINE NAMES wine64 PATHS /usr/lib/wine)
if(PELKHID_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELKHID_WINE})
endif()

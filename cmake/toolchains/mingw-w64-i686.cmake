# Cross-build for 32-bit Windows with Debian's mingw-w64 (posix threads). Programs built here run
# under 32-bit Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(PELKHID_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
find_program(PELKHID_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(PELKHID_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELKHID_WINE})
endif()

# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads), the compiler's runtime
# as DLLs (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) instead of linked in: Qt's
# DLLs and the programs built on them share one C++ runtime in a process. scripts/windows-deps
# builds Qt with it and keeps a copy beside the prefix, which Qt's qt-cmake loads again.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PELKHID_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "")
# A prefix in CMAKE_PREFIX_PATH (the one scripts/windows-deps prints) holds target files too: as a
# root, find_package finds Qt in it and pkg_check_modules finds SQLite's and libpq's libraries.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

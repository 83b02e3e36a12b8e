# What both mingw-w64 toolchains share: the compilers, the target's own root for libraries, and
# static runtimes, so that pelkhid.dll and the test programs need no compiler DLLs beside them.
set(CMAKE_C_COMPILER ${PELKHID_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELKHID_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PELKHID_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${PELKHID_MINGW_TRIPLE}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${PELKHID_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_DLLTOOL ${PELKHID_MINGW_TRIPLE}-dlltool)

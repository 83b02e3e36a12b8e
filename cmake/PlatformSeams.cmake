# What differs between the operating systems is, in each part that has any, a list of seams: a
# platform folder (src/platform/<folder>/) holds one <seam>.cpp per seam it gives, and a build
# searches the platform's folders in order and takes the first file it finds for each seam.

# The platform's folders, most particular first: windows; or linux (on Linux) then posix.
function(platform_seam_folders out)
  if(WIN32)
    set(folders windows)
  else()
    set(folders posix)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
      list(PREPEND folders linux)
    endif()
  endif()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Sets `out` to the source of each seam named after FOLDERS, found under the current source
# folder's src/platform/ in FOLDERS' order; `what` names the part in the message when one is missing.
#   platform_seams(out what FOLDERS folder... SEAMS seam...)
function(platform_seams out what)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "FOLDERS;SEAMS")
  set(sources)
  foreach(seam IN LISTS arg_SEAMS)
    set(found)
    foreach(folder IN LISTS arg_FOLDERS)
      if(NOT found AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/${folder}/${seam}.cpp")
        set(found src/platform/${folder}/${seam}.cpp)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${what}: no ${seam}.cpp for this platform (searched src/platform/ ${arg_FOLDERS})")
    endif()
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# pelkhid as a Windows DLL: pelkhid.dll with its import library libpelkhid.dll.a, its exports named
# by a module-definition file (the counterpart of the version script on Linux). On 32-bit Windows
# the exports are __stdcall functions, whose symbols carry an @n suffix; --kill-at exports them
# without it, and the import library maps the suffixed names that C hosts compile to onto them.
function(pelkhid_windows_dll target def_file)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "lib" IMPORT_SUFFIX ".dll.a")
  target_sources(${target} PRIVATE ${def_file})
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE "LINKER:--kill-at")
  endif()
endfunction()

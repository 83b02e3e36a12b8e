# pelkhid as a Windows DLL: pelkhid.dll with its import library libpelkhid.dll.a, its exports named
# by a module-definition file (the counterpart of the version script on Linux). On 32-bit Windows
# the exports are __stdcall functions, whose symbols carry an @n suffix: that build's file names
# the suffixed symbols and --kill-at exports them under their plain names. The linker's import
# library would then know the plain names only; dlltool makes it anew from the same file, so that
# the suffixed names that C hosts compile to import the plain ones.
function(pelkhid_windows_dll target def_file def_file_32)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "lib" IMPORT_SUFFIX ".dll.a")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(${target} PRIVATE ${def_file_32})
    target_link_options(${target} PRIVATE "LINKER:--kill-at")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} --input-def ${def_file_32} --dllname $<TARGET_FILE_NAME:${target}> --kill-at
              --output-lib $<TARGET_LINKER_FILE:${target}>
      VERBATIM)
  else()
    target_sources(${target} PRIVATE ${def_file})
  endif()
endfunction()

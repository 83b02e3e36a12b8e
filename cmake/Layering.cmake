# Layer checks: a target states what it may link and which headers its sources may include, and
# the configure step fails when the target or its sources reach beyond that. So a wrong dependency
# fails the build instead of growing quietly.
#
#   layer_allow(TARGET target
#               LINKS  <targets or libraries it may link>
#               FORBID_INCLUDES <regular expressions of #include lines it must not have>
#               ALLOW_INCLUDES <regular expressions of the quoted headers ("...") it may include;
#                               when given, every quoted include must match one of them>)
#
#   layer_forbid_text(TARGET target
#                     PATTERN <regular expression no code line of its sources may match>
#                     WHAT <what the pattern stands for, for the error>)
#                     (lines that are only a // comment are not code)
#
#   layer_include_only_in(PATTERN <regular expression of an #include line>
#                         DIRECTORY <folder searched, with its subfolders>
#                         FILES <the only files, relative to DIRECTORY, that may have it>)
# The target's source files that exist, as absolute paths (generated sources not made yet are
# left out).
function(layer_source_files target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(found)
  foreach(file IN LISTS sources)
    if(NOT IS_ABSOLUTE "${file}")
      set(file "${source_dir}/${file}")
    endif()
    if(EXISTS "${file}")
      list(APPEND found "${file}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(layer_allow)
  cmake_parse_arguments(LAYER "" "TARGET" "LINKS;FORBID_INCLUDES;ALLOW_INCLUDES" ${ARGN})
  get_target_property(links ${LAYER_TARGET} LINK_LIBRARIES)
  if(links)
    foreach(link IN LISTS links)
      # Generator expressions wrap what they link; compare the name inside.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" name "${link}")
      if(NOT name IN_LIST LAYER_LINKS)
        message(FATAL_ERROR "layering: ${LAYER_TARGET} links ${name}, which its layer may not use "
                            "(allowed: ${LAYER_LINKS})")
      endif()
    endforeach()
  endif()
  layer_source_files(${LAYER_TARGET} files)
  get_target_property(header_dirs ${LAYER_TARGET} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS header_dirs)
    if(IS_DIRECTORY "${dir}")
      file(GLOB_RECURSE headers "${dir}/*.h")
      list(APPEND files ${headers})
    endif()
  endforeach()
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      foreach(pattern IN LISTS LAYER_FORBID_INCLUDES)
        if(line MATCHES "${pattern}")
          message(FATAL_ERROR "layering: ${file} has '${line}', which ${LAYER_TARGET}'s layer may not include")
        endif()
      endforeach()
      if(LAYER_ALLOW_INCLUDES AND line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(header "${CMAKE_MATCH_1}")
        set(allowed FALSE)
        foreach(pattern IN LISTS LAYER_ALLOW_INCLUDES)
          if(header MATCHES "^(${pattern})$")
            set(allowed TRUE)
          endif()
        endforeach()
        if(NOT allowed)
          message(FATAL_ERROR "layering: ${file} includes \"${header}\", which ${LAYER_TARGET}'s layer may not "
                              "use (allowed: ${LAYER_ALLOW_INCLUDES})")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

function(layer_include_only_in)
  cmake_parse_arguments(ONLY "" "PATTERN;DIRECTORY" "FILES" ${ARGN})
  file(GLOB_RECURSE files RELATIVE "${ONLY_DIRECTORY}" "${ONLY_DIRECTORY}/*.h" "${ONLY_DIRECTORY}/*.cpp")
  foreach(file IN LISTS files)
    if(file IN_LIST ONLY_FILES)
      continue()
    endif()
    file(STRINGS "${ONLY_DIRECTORY}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "${ONLY_PATTERN}")
        message(FATAL_ERROR "layering: ${ONLY_DIRECTORY}/${file} has '${line}'; only ${ONLY_FILES} may")
      endif()
    endforeach()
  endforeach()
endfunction()

function(layer_forbid_text)
  cmake_parse_arguments(FORBID "" "TARGET;PATTERN;WHAT" "" ${ARGN})
  layer_source_files(${FORBID_TARGET} files)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "${FORBID_PATTERN}")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*//")
        message(FATAL_ERROR "layering: ${file} has '${line}': ${FORBID_TARGET}'s layer may not have ${FORBID_WHAT}")
      endif()
    endforeach()
  endforeach()
endfunction()

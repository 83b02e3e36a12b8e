# A cross build for Windows takes nlohmann-json and CLI11, which are headers alone, from the build
# machine (Debian's packages). Their CMake packages name /usr/include, which would put the host's C
# headers before mingw-w64's; instead each package's own header folder is linked into a folder of
# the build, and a small package file made here gives the target over that folder alone.
function(pelkhid_host_header_package package target header_folder version)
  set(root ${CMAKE_BINARY_DIR}/host-headers/${package})
  file(MAKE_DIRECTORY ${root}/include)
  file(CREATE_LINK /usr/include/${header_folder} ${root}/include/${header_folder} SYMBOLIC)
  file(WRITE ${root}/${package}Config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${root}/include\")\n"
    "endif()\n")
  file(WRITE ${root}/${package}ConfigVersion.cmake
    "set(PACKAGE_VERSION ${version})\n"
    "if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n"
    "  set(PACKAGE_VERSION_COMPATIBLE FALSE)\n"
    "else()\n"
    "  set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
    "endif()\n")
  set(${package}_DIR ${root} CACHE PATH "The host's ${package} headers for the cross build" FORCE)
endfunction()

function(pelkhid_host_version config_version_file out)
  file(STRINGS ${config_version_file} line REGEX "set\\(PACKAGE_VERSION \"[0-9.]+\"\\)")
  string(REGEX MATCH "[0-9][0-9.]*" version "${line}")
  set(${out} ${version} PARENT_SCOPE)
endfunction()

pelkhid_host_version(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake nlohmann_version)
pelkhid_host_version(/usr/share/cmake/CLI11/CLI11ConfigVersion.cmake cli11_version)
pelkhid_host_header_package(nlohmann_json nlohmann_json::nlohmann_json nlohmann ${nlohmann_version})
pelkhid_host_header_package(CLI11 CLI11::CLI11 CLI ${cli11_version})

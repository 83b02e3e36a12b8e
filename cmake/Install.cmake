# What `cmake --install` puts where (GNUInstallDirs), by package component:
#   runtime  libpelkhid.so.1 (the shared library hosts load)
#   dev      headers under include/pelkhid and include/vcx5120a, the .so link, pelkhid.pc,
#            the CMake package (find_package(pelkhid) gives pelkhid::pelkhid)
#   program  VCX5120A_1_3, vcxctl, VCX5120A_station, the udev rule, the desktop entry, icons, AppStream
#            metainfo, man pages
#   python   the pelkhid Python package (python/ adds its own rules to this component)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PELKHID_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Where udev reads rules, relative to the prefix (Debian: /usr/lib/udev/rules.d)")
set(PELKHID_APP_ID com.dorvane.VCX5120A)
set(pkg ${PROJECT_SOURCE_DIR}/packaging)

# ---- The library and what a programmer links against ------------------------------------------
install(TARGETS pelkhid EXPORT pelkhidTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${CMAKE_INSTALL_INCLUDEDIR}/pelkhid)
install(FILES hidbridge/include/pelkhid.h hidbridge/include/pelkhid_sim.h hidbridge/include/pelkhid_report.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pelkhid COMPONENT dev)
# The calibrator's register map, for C and C++ hosts.
install(FILES vcx5120a/include/vcx5120a/registers.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vcx5120a COMPONENT dev)

install(EXPORT pelkhidTargets NAMESPACE pelkhid:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/pelkhid
  COMPONENT dev)
configure_package_config_file(${pkg}/pelkhidConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/pelkhidConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/pelkhid)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/pelkhidConfigVersion.cmake
  VERSION ${PELKHID_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pelkhidConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/pelkhidConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/pelkhid COMPONENT dev)

# pkg-config: both <pelkhid/pelkhid.h> and <pelkhid.h> are found.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${pkg}/pelkhid.pc.in ${CMAKE_CURRENT_BINARY_DIR}/pelkhid.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pelkhid.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# ---- The programs and what the desktop and udev need ------------------------------------------
if(TARGET VCX5120A_1_3)
  install(TARGETS VCX5120A_1_3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endif()
# vcxctl finds libpelkhid beside itself in the build tree, through a run path; the installed one
# is linked without (RunPath.cmake).
if(TARGET vcxctl)
  include(RunPath)
  pelkhid_link_for_install(vcxctl)
  install(TARGETS vcxctl_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endif()
# The operator's station window, linked for the install as vcxctl is (operator_station/CMakeLists.txt,
# where Qt is found); --demo runs the vcxctl beside it.
if(TARGET VCX5120A_station_installed)
  install(TARGETS VCX5120A_station_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endif()
install(FILES hidbridge/udev/70-pelkhid-bridge.rules DESTINATION ${PELKHID_UDEV_RULES_DIR} COMPONENT program)
install(FILES ${pkg}/${PELKHID_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${pkg}/${PELKHID_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(FILES ${pkg}/icons/${PELKHID_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${pkg}/icons/hicolor/${size}x${size}/${PELKHID_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT program)
endforeach()
# Man pages go in compressed, as Debian's policy wants them.
find_program(GZIP_PROGRAM gzip)
foreach(page VCX5120A_1_3.1 vcxctl.1)
  if(GZIP_PROGRAM)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND ${GZIP_PROGRAM} -9n -c ${pkg}/man/${page} > ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz
      DEPENDS ${pkg}/man/${page} VERBATIM)
    list(APPEND man_pages ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  else()
    list(APPEND man_pages ${pkg}/man/${page})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

# ---- Each package's copyright and changelog, where Debian looks for them --------------------------
set(PELKHID_PACKAGE_NAMES runtime libpelkhid1 dev libpelkhid-dev program vcx5120a-eval)
if(TARGET _pelkhid)
  list(APPEND PELKHID_PACKAGE_NAMES python python3-pelkhid)
endif()
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9n -c ${pkg}/changelog > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DEPENDS ${pkg}/changelog VERBATIM)
  add_custom_target(package_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
endif()
while(PELKHID_PACKAGE_NAMES)
  list(POP_FRONT PELKHID_PACKAGE_NAMES component package)
  install(FILES ${pkg}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    COMPONENT ${component})
endwhile()

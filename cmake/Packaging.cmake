# Debian packages with CPack, one per install component:
#   libpelkhid1        the shared library (runtime)
#   libpelkhid-dev     headers, the .so link, pelkhid.pc, the CMake package (dev)
#   vcx5120a-eval      VCX5120A_1_3, vcxctl, udev rule, desktop entry, icons, metainfo, man pages
#   python3-pelkhid    the Python package, when it is built
# Dependencies come from the binaries (dpkg-shlibdeps), plus the links between our own packages.
# scripts/package builds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vcx5120a-eval)
set(CPACK_PACKAGE_VENDOR DORVANE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "DORVANE bench software <bench-software@dorvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VCX5120A VCOM calibrator evaluation board software")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.dorvane.com/vcx5120a")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Our own shared library is found by dpkg-shlibdeps in the staging tree of its package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)

set(CPACK_COMPONENTS_ALL runtime dev program)
if(TARGET _pelkhid)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libpelkhid1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The library's shlibs entry and the ldconfig trigger, as Debian's tools would write them.
set(shlibs_file ${CMAKE_CURRENT_BINARY_DIR}/packaging/shlibs)
set(triggers_file ${CMAKE_CURRENT_BINARY_DIR}/packaging/triggers)
file(WRITE ${shlibs_file} "libpelkhid 1 libpelkhid1 (>= ${PELKHID_VERSION})\n")
file(WRITE ${triggers_file} "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${shlibs_file};${triggers_file}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "USB HID bridge board library of the VCX5120A evaluation board
 libpelkhid finds the USB HID bridge boards of the VCX5120A evaluation board,
 numbers them and turns each bridge command (I2C/SMBus, SPI, GPIO, LEDs,
 version, clocks) into 64-byte HID reports, behind a C interface that any
 host program can call.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libpelkhid-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_DEV_DESCRIPTION "USB HID bridge board library - development files
 The headers of libpelkhid (pelkhid/pelkhid.h, pelkhid/pelkhid_sim.h,
 pelkhid/pelkhid_report.h: where each field sits in a report) and the
 VCX5120A register map (vcx5120a/registers.h), the shared library link,
 the pkg-config file and the CMake package (pelkhid::pelkhid).")

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME vcx5120a-eval)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION electronics)
set(CPACK_COMPONENT_PROGRAM_DEPENDS runtime)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "VCX5120A VCOM calibrator evaluation program and command-line tool
 VCX5120A_1_3 reads, sets and stores the DCP code of the VCX5120A VCOM
 calibrator live and computes the VCOM divider; vcxctl does the same from
 scripts and production lines. Both run without a board on simulated boards.
 Includes the udev rule that gives the user at the seat access to the
 bridge board.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-pelkhid)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${PELKHID_PYTHON_DEPENDS}")
set(CPACK_COMPONENT_PYTHON_DEPENDS runtime)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Python binding of the VCX5120A evaluation board library
 The pelkhid Python package: the bridge boards and the VCX5120A calibrator
 from Python (connect, I2C, LEDs, Calibrator set/get/store/recall, the
 divider model).")

include(CPack)

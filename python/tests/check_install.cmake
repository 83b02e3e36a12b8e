# Installs the build into a fresh prefix and imports the installed package there, without the
# build tree on the path: the package, the module and libpelkhid must find each other, and the
# pytest plugin must be installed as pelkhid.testing.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DPYTHON=<python3> -DPACKAGE_DIR=<relative> -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${installed}")
endif()
set(ENV{PYTHONPATH} "${PREFIX}/${PACKAGE_DIR}")
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
unset(ENV{LD_LIBRARY_PATH})
execute_process(
  COMMAND "${PYTHON}" -c "
import os
import pelkhid
import pelkhid.testing
assert os.path.dirname(pelkhid.testing.__file__) == os.path.join(os.path.dirname(pelkhid.__file__), 'testing')
pelkhid.use_simulation(1)
cal = pelkhid.Calibrator(pelkhid.connect()[0])
cal.set(42)
library = [line.split()[-1] for line in open('/proc/self/maps') if 'libpelkhid.so' in line][0]
print(pelkhid.__file__, library, cal.get())
"
  WORKING_DIRECTORY "${PREFIX}"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT output MATCHES "^${PREFIX}/${PACKAGE_DIR}/pelkhid/__init__.py ${PREFIX}/[^ ]*libpelkhid\\.so[.0-9]* 42\n$")
  message(FATAL_ERROR "the installed package failed (${result})\n--- printed:\n${output}--- errors:\n${errors}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

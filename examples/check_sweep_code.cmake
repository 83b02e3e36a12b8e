# Runs sweep_code.py on one simulated bridge board and checks its table: every code read back as
# set (the script's exit status) and VOUT of the default divider at the first and last code.
# Usage: cmake -DPYTHON=<python3> -DSCRIPT=<sweep_code.py> -DPACKAGE_DIR=<build>/python -P check_sweep_code.cmake
set(ENV{PYTHONPATH} "${PACKAGE_DIR}")
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
unset(ENV{PELKHID_SIM})
unset(ENV{PELKHID_TRACE})
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" --simulate --first 0 --step 32
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
string(REGEX MATCHALL "\n *[0-9]+ +[0-9]+ +[0-9.]+ +[0-9.]+" rows "${output}")
list(LENGTH rows row_count)
if(NOT result EQUAL 0 OR NOT row_count EQUAL 8
   OR NOT output MATCHES "\n   0     0          2\\.8897    0\\.03984\n"
   OR NOT output MATCHES "\n 224   224          4\\.6784    0\\.00484\n")
  message(FATAL_ERROR "sweep_code.py exited with ${result}\n--- printed:\n${output}--- errors:\n${errors}")
endif()

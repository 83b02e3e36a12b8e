"""Python scripts on a shared simulated bench: what one process stores, the next one reads."""

import os
import subprocess
import sys

STORE = """
import pelkhid
board = pelkhid.connect()[0]
pelkhid.Calibrator(board).store(0x42)
print(board.path)
"""

READ = """
import pelkhid
board = pelkhid.connect()[0]
cal = pelkhid.Calibrator(board)
print(cal.get(), cal.recall())
"""


def run_script(source, bench):
    environment = dict(os.environ, PELKHID_SIM_BENCH=str(bench))
    environment.pop("PELKHID_SIM", None)
    done = subprocess.run([sys.executable, "-c", source], env=environment, capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 0, done.stderr
    return done.stdout.split()


def test_a_code_stored_by_one_script_is_read_by_the_next(tmp_path):
    bench = tmp_path / "bench"
    assert run_script(STORE, bench) == [str(bench / "board1") + "@1"]
    # A new process: the DAC still holds the code, and so does the EEPROM.
    assert run_script(READ, bench) == ["66", "66"]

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


STORE_THEN_MOVE = """
import os, pelkhid
board = pelkhid.connect()[0]
pelkhid.Calibrator(board).store(77)
pelkhid.close()
os.chdir("elsewhere")
board = pelkhid.connect()[0]
print(pelkhid.Calibrator(board).recall())
"""


def test_a_relative_bench_stays_where_it_was_first_read(tmp_path):
    # PELKHID_SIM_BENCH=bench, read in tmp_path; after a chdir the same bench is used, not a new one.
    (tmp_path / "elsewhere").mkdir()
    environment = dict(os.environ, PELKHID_SIM_BENCH="bench")
    environment.pop("PELKHID_SIM", None)
    done = subprocess.run([sys.executable, "-c", STORE_THEN_MOVE], env=environment, cwd=tmp_path,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ["77"]
    assert not (tmp_path / "elsewhere" / "bench").exists()

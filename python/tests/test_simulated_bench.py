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


HOLD = """
import sys
import pelkhid
board = pelkhid.connect(serial=sys.argv[1])[0]
print("held", flush=True)
sys.stdin.readline()
"""

USE = """
import sys
import pelkhid
try:
    board = pelkhid.connect(serial=sys.argv[1])[0]
    pelkhid.Calibrator(board).set(int(sys.argv[2]))
    print("done")
except pelkhid.BoardBusyError as error:
    print("busy:", error)
except pelkhid.NoBoardError as error:
    print("none:", error)
"""


def bench_environment(bench, trace=None):
    environment = dict(os.environ, PELKHID_SIM_BENCH=str(bench))
    environment.pop("PELKHID_SIM", None)
    environment.pop("PELKHID_TRACE", None)
    if trace is not None:
        environment["PELKHID_TRACE"] = str(trace)
    return environment


def use_board(bench, serial, code, trace=None):
    done = subprocess.run([sys.executable, "-c", USE, serial, str(code)], env=bench_environment(bench, trace),
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    return done.stdout.strip()


def test_two_scripts_work_on_two_boards_and_a_held_one_is_refused_naming_its_holder(tmp_path):
    bench = tmp_path / "bench"
    # A bench of two boards, made by the first script that finds none (one board), then one more.
    assert run_script(STORE, bench)
    (bench / "board2").mkdir()
    (bench / "board2" / "state").write_text((bench / "board1" / "state").read_text().replace("BENCH-1", "BENCH-2"))
    holder = subprocess.Popen([sys.executable, "-c", HOLD, "BENCH-1"], env=bench_environment(bench),
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        assert holder.stdout.readline().strip() == "held"
        trace = tmp_path / "trace.log"
        refused = use_board(bench, "BENCH-1", 7, trace)
        assert refused.startswith("busy: Board 0 (serial number BENCH-1) is in use by "), refused
        assert f"(process {holder.pid})" in refused
        assert not trace.exists() or trace.read_text() == ""
        assert use_board(bench, "BENCH-2", 7) == "done"
    finally:
        holder.communicate("\n", timeout=60)
    assert use_board(bench, "BENCH-1", 9) == "done"


def test_a_serial_number_two_boards_share_is_refused_and_nothing_is_sent(tmp_path):
    bench = tmp_path / "bench"
    assert run_script(STORE, bench)
    (bench / "board2").mkdir()
    (bench / "board2" / "state").write_text((bench / "board1" / "state").read_text())
    trace = tmp_path / "trace.log"
    refused = use_board(bench, "BENCH-1", 7, trace)
    assert refused.startswith("none: serial number BENCH-1 is carried by 2 boards"), refused
    assert str(bench / "board1") + "@1" in refused and str(bench / "board2") + "@1" in refused
    assert not trace.exists() or trace.read_text() == ""

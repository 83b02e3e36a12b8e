"""A pytest plugin for tests of calibration scripts against simulated hardware.

    pytest -p pelkhid.testing              # or, in a conftest.py: pytest_plugins = ["pelkhid.testing"]

Fixtures (each cleans up after its test: the simulated boards are closed and the simulation
ends, the meter's server and connections are closed, environment variables are restored):

- pelkhid_boards: simulated boards connected on the test's thread, with their faults and the
  calibrator's DAC and EEPROM codes; @pytest.mark.pelkhid_boards(count) sets how many (1).
- pelkhid_meter: a SCPI meter on 127.0.0.1 that measures the simulated board's output and
  flicker; @pytest.mark.pelkhid_meter(gain=..., ...) gives it settings.
- pelkhid_records: calibration records in an SQLite file under tmp_path, which PELKHID_RECORDS
  names for the test.
"""

import os

import pytest

import pelkhid

from .simulated_boards import SimulatedBoards, code_of_register, register_of_code
from .simulated_meter import SimulatedMeter

__all__ = ["SimulatedBoards", "SimulatedMeter", "TemporaryRecords", "code_of_register", "register_of_code"]


def pytest_configure(config):
    config.addinivalue_line("markers", "pelkhid_boards(count): the number of simulated boards pelkhid_boards gives")
    config.addinivalue_line("markers", "pelkhid_meter(**settings): settings of the pelkhid_meter simulated meter")


@pytest.fixture
def pelkhid_boards(request):
    """Simulated bridge boards, each with a VCX5120A calibrator, connected on the test's thread
    (pelkhid.use_simulation + pelkhid.connect). The object is a sequence of pelkhid.Board and
    arms faults through the library's simulation controls: nack(board, transfers),
    fail_writes(board), silence(board), unplug(board), replug(board),
    ignore_eeprom_writes(board), power_cycle(board); it reads dac(board), eeprom(board) and
    eeprom_writes(board) and sets set_eeprom(code, board). A board is its index or its Board.
    One board unless the test is marked @pytest.mark.pelkhid_boards(count) (0..8). Afterwards
    the boards are closed and no simulated board is left."""
    marker = request.node.get_closest_marker("pelkhid_boards")
    count = 1
    if marker is not None:
        count = marker.kwargs.get("count", marker.args[0] if marker.args else 1)
    boards = SimulatedBoards(count)
    try:
        yield boards
    finally:
        boards.close()


@pytest.fixture
def pelkhid_meter(request, pelkhid_boards):
    """A SCPI meter served on 127.0.0.1 in a thread; pelkhid.Meter(pelkhid_meter.url) reads it.
    It measures the DAC code of pelkhid_boards' board 0 (setting `board`): MEAS:VOLT:DC? gives
    gain * VOUT + offset of the divider model plus `noise` volts, MEAS:FLIC? a flicker that rises
    with |VCOM - VCOM at flicker_optimum| by flicker_slope above flicker_floor, with noise of
    flicker_noise (0.2 %) of the reading; each reading takes `integration` seconds. Settings
    change at any time (attributes or configure(**settings)), or come from
    @pytest.mark.pelkhid_meter(**settings). The noise is seeded: the same readings each run.
    `queries` lists what it was asked. Closed, with its connections, after the test."""
    meter = SimulatedMeter(pelkhid_boards)
    try:
        for marker in reversed(list(request.node.iter_markers("pelkhid_meter"))):
            meter.configure(**marker.kwargs)
        yield meter
    finally:
        meter.close()


class TemporaryRecords:
    """Calibration records opened in a file of the test's own: `records` (pelkhid.records.open)
    and the file's `path`."""

    def __init__(self, path):
        self.path = path
        self.records = pelkhid.records.open(str(path))

    def __repr__(self):
        return "TemporaryRecords(%r)" % str(self.path)


@pytest.fixture
def pelkhid_records(tmp_path, monkeypatch):
    """Calibration records in tmp_path/records.sqlite, opened: `.records` is the
    pelkhid.records.Records (add, query) and `.path` the file. PELKHID_RECORDS names the file
    while the test runs, so that vcxctl and other programs the test starts keep their records
    there; it is restored afterwards."""
    path = tmp_path / "records.sqlite"
    monkeypatch.setenv("PELKHID_RECORDS", os.fspath(path))
    yield TemporaryRecords(path)

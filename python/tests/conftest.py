"""Fixtures for the binding's tests: simulated boards, their control API and the report trace."""

import ctypes
import os

import pytest

import pelkhid


def _simulator():
    """libpelkhid's simulation controls, from the library that the module has loaded."""
    lib = ctypes.CDLL(os.environ.get("PELKHID_LIBRARY", "libpelkhid.so.1"))
    for name in ("pelkSim_nackI2CTransfers", "pelkSim_setWriteFails", "pelkSim_calibratorDac",
                 "pelkSim_calibratorEeprom", "pelkSim_calibratorEepromWrites", "pelkSim_setCalibratorEeprom",
                 "pelkSim_ledByte", "pelkSim_addI2CDevice", "pelkSim_unplug", "pelkSim_requestCount",
                 "pelkSim_setCalibratorIgnoresEepromWrites"):
        getattr(lib, name).restype = ctypes.c_int32
    return lib


@pytest.fixture(scope="session")
def sim():
    return _simulator()


@pytest.fixture
def boards():
    """Two simulated boards, connected on this thread; closed again afterwards."""
    pelkhid.use_simulation(2)
    found = pelkhid.connect()
    yield found
    pelkhid.close()
    pelkhid.use_simulation(0)


class Trace:
    """The library's report trace (PELKHID_TRACE) while a test runs."""

    def __init__(self, path):
        self.path = path

    def start(self):
        self.path.write_text("")
        os.environ["PELKHID_TRACE"] = str(self.path)

    def stop(self):
        os.environ.pop("PELKHID_TRACE", None)

    def requests(self, board=None):
        """The requests written, as (board, bytes) or, for one board, bytes alone."""
        out = []
        for line in self.path.read_text().splitlines():
            number, direction, hex_report = line.split(" ")
            if direction == ">":
                out.append((int(number), bytes.fromhex(hex_report)))
        if board is None:
            return out
        return [report for number, report in out if number == board]


@pytest.fixture
def trace(tmp_path):
    t = Trace(tmp_path / "trace.log")
    t.start()
    yield t
    t.stop()


def report(*leading):
    """A 64-byte request that starts with the given bytes, the rest zero."""
    return bytes(leading) + bytes(64 - len(leading))

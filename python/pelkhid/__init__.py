"""Bridge boards and the VCX5120A calibrator from Python.

    import pelkhid
    boards = pelkhid.connect()          # [] when no board is plugged in; never prompts
    cal = pelkhid.Calibrator(boards[0])
    cal.set(128)
    print(cal.get(), pelkhid.divider(code=128).vout)

The library keeps its boards per thread: each thread that talks to boards calls connect()
itself, and a Board works only on the thread that connected it. Bus exchanges release the GIL,
so threads with boards of their own run their transfers side by side.
"""

from ._pelkhid import (
    Board,
    BoardBusyError,
    BusError,
    Calibrator,
    Divider,
    Meter,
    MeterError,
    NoBoardError,
    Record,
    TuneResult,
    VerifyError,
    close,
    connect,
    divider,
    library_version,
    records,
    resistors,
    use_simulation,
)
from ._pelkhid import _code_for_vout as _code_for_vout_of
from ._pelkhid import _tune

_store_code = Calibrator.store


def _store(self, code=None, verify=True):
    """Stores `code` into the EEPROM (default: the code in the DAC register, read first), waits
    the 100 ms the EEPROM needs to program, then recalls the EEPROM and compares. Raises
    VerifyError when the EEPROM gave another code back; verify=False skips the read-back.
    Returns the code stored."""
    if code is None:
        code = self.get()
    _store_code(self, code, verify)
    return code


def _tune_calibrator(self, target=None, *, meter=None, measure=None, minimize=False, tolerance=None,
                     query="MEAS:VOLT:DC?", settle=0.0, average=1, avdd=8.0, rset=10000.0, r1=83000.0,
                     r2=133000.0, store=False, verify=True, search="model", code_window=None,
                     max_reading=None, store_on_fail=False):
    """Finds the code whose measured output is nearest to `target` volts, or with minimize=True
    the code of the smallest reading (a flicker that falls to one minimum and rises after it;
    give query="MEAS:FLIC?" with a meter). This is vcxctl tune's run: each step writes a code with
    set(), waits `settle` seconds and takes the mean of `average` readings from `meter` (a Meter,
    asked `query`) or from `measure(code)` (a callable returning a number, or a text read as a
    meter's reply: "4.5 V", "4502 mV"). Every reading must be a finite number and not one of
    SCPI's overload or not-a-number markers (9.9E37, 9.91E37). The voltage search goes from the
    divider's calculated code (avdd, rset, r1, r2) by secant and bisection to within `tolerance`
    (default half a code step); the minimum search is `search` ("model", or "golden") and refuses
    a curve that does not fall and rise (end "no-minimum"). The DAC is left at the best code; with
    store=True a code in tolerance is stored and read back. The verdict (`verdict`, "pass" or
    "fail" with its `verdict_reason`) also weighs `code_window` (LO, HI), the codes a good panel
    may have, and for a flicker tune `max_reading`, its highest allowed minimum; a failed panel is
    stored only with store_on_fail=True.
    A failed reading raises MeterError (or what measure() raised), a failed board operation
    BusError, a failed verification VerifyError: each with the TuneResult as its `result`; the
    DAC is then put back to the code it held before the tune and nothing is stored. Returns a
    TuneResult; its record() is the calibration record to add to records."""
    try:
        result = _tune(self.set, self.get, lambda code, check: _store_code(self, code, check), self.bits,
                       target, tolerance, minimize, meter, measure, query, settle, average, avdd, rset, r1, r2,
                       store, verify, search, code_window, max_reading, store_on_fail)
    except Exception as failure:
        if isinstance(getattr(failure, "result", None), TuneResult):
            _note_board(failure.result, self.board)
        raise
    _note_board(result, self.board)
    return result


def _note_board(result, board):
    """The board's serial number and firmware into the result, for its record: asked after the
    tune's own traffic, and left out when the board no longer answers."""
    try:
        result.serial = board.serial
        result.firmware = board.firmware_version
    except (BusError, NoBoardError):
        pass


def _code_for_vout(self, volts, *, avdd=8.0, rset=10000.0, r1=83000.0, r2=133000.0, clamp=False):
    """The code whose calculated VOUT is nearest to `volts` with this divider (the lower code on
    a tie). A voltage outside the divider's range raises ValueError unless clamp=True takes the
    nearest end."""
    return _code_for_vout_of(volts, self.bits, avdd, rset, r1, r2, clamp)


def _set_vcom(self, volts, *, avdd=8.0, rset=10000.0, r1=83000.0, r2=133000.0, clamp=False):
    """Writes the code whose calculated VOUT is nearest to `volts` (see code_for_vout) into the
    DAC register and returns it."""
    code = _code_for_vout_of(volts, self.bits, avdd, rset, r1, r2, clamp)
    self.set(code)
    return code


Calibrator.code_for_vout = _code_for_vout
Calibrator.set_vcom = _set_vcom
Calibrator.store = _store
Calibrator.tune = _tune_calibrator

__all__ = [
    "Board",
    "BoardBusyError",
    "BusError",
    "Calibrator",
    "Divider",
    "Meter",
    "MeterError",
    "NoBoardError",
    "Record",
    "TuneResult",
    "VerifyError",
    "close",
    "connect",
    "divider",
    "library_version",
    "records",
    "resistors",
    "use_simulation",
]

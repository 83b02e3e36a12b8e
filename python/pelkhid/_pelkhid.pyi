"""Type hints of the _pelkhid extension module (bridge boards and the VCX5120A calibrator)."""

from collections.abc import Callable, Iterable
from typing import Optional, Union

BytesLike = Union[bytes, bytearray, memoryview, Iterable[int]]

class BusError(RuntimeError):
    """A transfer failed: not acknowledged, or a USB failure. The message says what failed."""
    step: Optional[str]
    """The calibrator's failed step ("selectAccessMode", ...); None for a raw transfer."""
    detail: Optional[str]
    """The library's box text, when it showed one."""
    kind: str
    """"bus" for a failed transfer, "verify" for a store that did not take."""

class VerifyError(BusError):
    """A store did not take: the EEPROM read back another code (no programming supply, AVDD + VGH
    above 20 V). The DAC now holds the code read back."""
    code: int
    """The code stored."""
    read_back: int
    """The code the EEPROM gave back."""

class NoBoardError(RuntimeError):
    """The board is not open for the caller (another process's or thread's, closed, or from an
    earlier connect()), or not there."""

class BoardBusyError(NoBoardError):
    """Another program owns the board; the message names it and its process id. Nothing was sent."""

def use_simulation(boards: int = 1) -> None:
    """Replaces the USB boards by `boards` (0..8) fresh simulated bridge boards, each with a
    calibrator at 0x28, as PELKHID_SIM does. Call it before connect(); it resets the simulated
    boards of every thread."""

def connect(on_message: Optional[Callable[[str], bool]] = None, serial: Optional[str] = None) -> list[Board]:
    """Finds the bridge boards for the calling thread ([] when there is none). A board becomes this
    process's own at its first use; boards never used stay free for other programs. serial:
    [the board] with that serial number, claimed at once; NoBoardError when none or several
    boards carry it (nothing sent), BoardBusyError when another program owns it.

    Never prompts: message boxes are answered Cancel (or OK) at once. on_message, when given, is
    called with the text of each Retry/Cancel box shown on this thread until the next connect()
    or close(); a true result answers Retry. Each Python thread that talks to boards calls
    connect() itself; boards of an earlier connect() on the same thread become stale."""

def close() -> None:
    """Closes the calling thread's boards; their Board objects raise NoBoardError from now on."""

def library_version() -> str:
    """The version of libpelkhid, "major.minor.patch"."""

class Board:
    """A bridge board as connect() found it; usable on the connecting thread until the next
    connect() or close(). Transfers release the GIL."""

    @property
    def number(self) -> int:
        """The library's number of the board (0 first)."""
    @property
    def path(self) -> str:
        """The board's device path."""
    @property
    def serial(self) -> Optional[str]:
        """The board's USB serial number; None when it has none. Unlike the number, it names the
        same board whichever other boards are missing or in use."""
    @property
    def firmware_version(self) -> Optional[str]:
        """"1.3 (2026-03-15)" ("1.3" without a valid date); None when the board did not answer."""
    def i2c_write(self, address: int, data: BytesLike, register: Optional[int] = None) -> None:
        """Writes data to the 7-bit address in one transfer. register 1..255 is sent as a register
        byte first; None sends none. At most 59 bytes, register included. Raises BusError,
        or ValueError for an argument out of range (nothing sent)."""
    def i2c_read(self, address: int, count: int, register: Optional[int] = None) -> bytes:
        """Reads count (0..62) bytes from the 7-bit address. Raises BusError or ValueError."""
    def scan(self) -> list[int]:
        """The 7-bit addresses (0..127) that acknowledge, ascending."""
    def led(self, led: int) -> bool:
        """Whether LED 0 or 1 is on."""
    def set_led(self, led: int, on: bool) -> None:
        """Switches LED 0 or 1; the other LED keeps its state."""

class Calibrator:
    """The VCX5120A at 0x28 of a board. Sends exactly what the evaluation program sends; only
    store() writes the EEPROM. Raises BusError (the failed step and the library's text), or
    ValueError for a code out of range (nothing sent)."""

    def __init__(self, board: Board, bits: int = 8) -> None:
        """bits: 8 for codes 0..255, 7 for codes 0..127."""
    @property
    def board(self) -> Board: ...
    @property
    def bits(self) -> int: ...
    def set(self, code: int) -> None:
        """Writes the code live into the DAC register; the EEPROM keeps its code."""
    def get(self) -> int:
        """Reads the code in the DAC register."""
    def code_for_vout(self, volts: float, *, avdd: float = 8.0, rset: float = 10000.0, r1: float = 83000.0,
                      r2: float = 133000.0, clamp: bool = False) -> int:
        """The code whose calculated VOUT is nearest to volts; ValueError outside the range unless clamp."""
    def set_vcom(self, volts: float, *, avdd: float = 8.0, rset: float = 10000.0, r1: float = 83000.0,
                 r2: float = 133000.0, clamp: bool = False) -> int:
        """Writes the code_for_vout() code and returns it."""
    def tune(self, target: Optional[float] = None, *, meter: Optional["Meter"] = None,
             measure: Optional[Callable[[int], Union[float, str]]] = None, minimize: bool = False,
             tolerance: Optional[float] = None, query: str = "MEAS:VOLT:DC?", settle: float = 0.0,
             average: int = 1, avdd: float = 8.0, rset: float = 10000.0, r1: float = 83000.0,
             r2: float = 133000.0, store: bool = False, verify: bool = True,
             search: str = "model", code_window: Optional[tuple[int, int]] = None,
             max_reading: Optional[float] = None, store_on_fail: bool = False) -> "TuneResult":
        """vcxctl tune's run: to target volts, or minimize=True to the smallest reading. A failed
        reading raises MeterError, a failed store VerifyError or BusError, each with `result`."""
    def store(self, code: Optional[int] = None, verify: bool = True) -> int:
        """Stores the code into the EEPROM (and the DAC register), waits 100 ms, then recalls the
        EEPROM and compares: VerifyError when it gave another code back. verify=False skips that."""
    def recall(self) -> int:
        """Loads the EEPROM's code into the DAC register and returns it."""

class Divider:
    """A VCOM divider at one code. Volts, ohms, milliamperes."""

    @property
    def avdd(self) -> float: ...
    @property
    def rset(self) -> float: ...
    @property
    def r1(self) -> float:
        """R1, from AVDD to VCOM."""
    @property
    def r2(self) -> float:
        """R2, from VCOM to ground."""
    @property
    def vmax(self) -> float:
        """VOUT at the top code (no current)."""
    @property
    def vmin(self) -> float:
        """VOUT at code 0."""
    @property
    def vout(self) -> float:
        """VOUT at the code."""
    @property
    def iout_ma(self) -> float:
        """IOUT at the code, mA."""
    @property
    def vrset(self) -> float:
        """The voltage across RSET at the code."""
    @property
    def code(self) -> int: ...
    @property
    def bits(self) -> int: ...

def divider(avdd: float = 8.0, rset: float = 10000.0, r1: float = 83000.0, r2: float = 133000.0,
            code: int = 0, bits: int = 8) -> Divider:
    """The output range of a divider at the code. Raises ValueError for a code out of range, a
    value that is not finite, AVDD or RSET at or below zero, R1 + R2 at or below zero."""

def resistors(vmax: Optional[float] = None, vmin: Optional[float] = None, avdd: float = 8.0,
              rset: float = 10000.0, code: int = 0, bits: int = 8, series: Optional[str] = None) -> Divider:
    """R1 and R2 for the range vmin..vmax (defaults AVDD and 0), then the values at the code.
    series="E24" or "E96": the nearest resistors of that series and the range they give.
    Raises ValueError for a code out of range, a value that is not finite, AVDD or RSET at or
    below zero, VOUTmax above AVDD, VOUTmin not below VOUTmax."""

class MeterError(RuntimeError):
    """A meter could not be reached, did not answer in time, or gave no reading. Raised by a tune,
    it carries the tune's `result`."""
    result: "TuneResult"

class Meter:
    """A SCPI meter ("scpi-tcp://HOST[:PORT]", "usbtmc:///dev/usbtmcN", "serial:///dev/ttyUSB0?baud=...",
    or a VISA TCPIP socket or ASRL resource); *IDN? asked once. A context manager that closes it."""
    def __init__(self, url: str, timeout: float = 5.0) -> None: ...
    @property
    def identity(self) -> str: ...
    @property
    def address(self) -> str: ...
    @property
    def closed(self) -> bool: ...
    def read(self, query: str = "MEAS:VOLT:DC?", average: int = 1) -> float: ...
    def ask(self, query: str) -> str: ...
    def write(self, command: str) -> None: ...
    def close(self) -> None: ...
    def __enter__(self) -> "Meter": ...
    def __exit__(self, *exc: object) -> None: ...

class Record:
    """One calibration record; steps is a list of (code, reading)."""
    id: int
    time: str
    station: str
    operator: Optional[str]
    panel: Optional[str]
    serial: Optional[str]
    firmware: Optional[str]
    avdd: Optional[float]
    rset: Optional[float]
    r1: Optional[float]
    r2: Optional[float]
    bits: int
    mode: str
    target: Optional[float]
    tolerance: Optional[float]
    steps: list[tuple[int, float]]
    code: Optional[int]
    reading: Optional[float]
    stored: bool
    verified: bool
    read_back: Optional[int]
    meter: Optional[str]
    tool_version: str
    failure: Optional[str]
    uuid: str
    verdict: Optional[str]
    verdict_reason: Optional[str]
    code_low: Optional[int]
    code_high: Optional[int]
    max_reading: Optional[float]
    settle_ms: Optional[int]
    average: Optional[int]
    query: Optional[str]
    unit: Optional[str]
    search: Optional[str]
    duration_ms: Optional[int]
    supersedes: Optional[str]

class TuneResult:
    """What Calibrator.tune() did, under vcxctl's JSON names."""
    mode: str
    code: Optional[int]
    reading: Optional[float]
    steps: list[tuple[int, float]]
    readings: int
    in_tolerance: bool
    found: bool
    verdict: str
    verdict_reason: Optional[str]
    serial: Optional[str]
    firmware: Optional[str]
    end: str
    failure: Optional[str]
    target: Optional[float]
    tolerance: Optional[float]
    meter: Optional[str]
    stored: bool
    verified: bool
    read_back: Optional[int]
    code_before: Optional[int]
    restored: bool
    settle_waits: float
    def record(self, *, panel: Optional[str] = None, station: Optional[str] = None,
               operator: Optional[str] = None, serial: Optional[str] = None,
               failure: Optional[str] = None) -> Record: ...

class records:
    """The calibration records in SQLite or PostgreSQL."""
    class Records:
        @property
        def place(self) -> str: ...
        @property
        def schema_version(self) -> int: ...
        def add(self, record: Record) -> int: ...
        def query(self, *, panel: Optional[str] = None, station: Optional[str] = None,
                  since: Optional[str] = None, until: Optional[str] = None,
                  operator: Optional[str] = None, serial: Optional[str] = None,
                  mode: Optional[str] = None, verdict: Optional[str] = None) -> list[Record]: ...
        def prove_writable(self) -> None: ...
    @staticmethod
    def open(location: Optional[str] = None, readonly: bool = False) -> "records.Records": ...
    @staticmethod
    def summary(records: list[Record], *, by: Optional[str] = None,
                shifts: Optional[str] = None) -> list[dict[str, object]]: ...

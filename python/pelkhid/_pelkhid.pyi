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
    def store(self, code: int, verify: bool = True) -> None:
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
              rset: float = 10000.0, code: int = 0, bits: int = 8) -> Divider:
    """R1 and R2 for the range vmin..vmax (defaults AVDD and 0), then the values at the code.
    Raises ValueError for a code out of range, a value that is not finite, AVDD or RSET at or
    below zero, VOUTmax above AVDD, VOUTmin not below VOUTmax."""

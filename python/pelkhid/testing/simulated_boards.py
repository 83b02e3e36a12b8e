"""Simulated bridge boards for a test, with the library's simulation controls to arm faults on
them and to read and set their calibrator's DAC register and EEPROM."""

import ctypes
import os

import pelkhid

_CONTROLS = (
    "pelkSim_nackI2CTransfers",
    "pelkSim_setWriteFails",
    "pelkSim_setSilent",
    "pelkSim_unplug",
    "pelkSim_replug",
    "pelkSim_calibratorDac",
    "pelkSim_calibratorEeprom",
    "pelkSim_calibratorEepromWrites",
    "pelkSim_setCalibratorEeprom",
    "pelkSim_setCalibratorIgnoresEepromWrites",
    "pelkSim_powerCycleCalibrator",
)

_library = None


def simulation_library():
    """libpelkhid's simulation controls, from the library that the _pelkhid module has loaded (a
    second copy of the library would simulate boards of its own). PELKHID_LIBRARY names it where
    the loaded one cannot be found by its soname."""
    global _library
    if _library is None:
        try:
            library = ctypes.CDLL("libpelkhid.so.1", mode=os.RTLD_NOLOAD)
        except OSError:
            library = ctypes.CDLL(os.environ.get("PELKHID_LIBRARY") or "libpelkhid.so.1")
        for name in _CONTROLS:
            getattr(library, name).restype = ctypes.c_int32
        _library = library
    return _library


def code_of_register(byte, bits=8):
    """The code that a data register byte holds: 8-bit codes are stored rotated right by one bit,
    7-bit codes are the 8-bit code halved."""
    eight_bit = ((byte & 0x7F) << 1) | (byte >> 7)
    return eight_bit >> 1 if bits == 7 else eight_bit


def register_of_code(code, bits=8):
    """The data register byte that carries `code` (0..255, or 0..127 with bits=7)."""
    top = 127 if bits == 7 else 255
    if not 0 <= code <= top:
        raise ValueError("code must be 0..%d, not %r" % (top, code))
    if bits == 7:
        return code
    return (code >> 1) | ((code & 1) << 7)


class SimulatedBoards:
    """`count` fresh simulated boards, connected on the calling thread. Indexing and iteration give
    the Board objects; the methods take a board as its index (its simulation id) or as the Board.
    close() closes the boards and ends the simulation's boards, so that nothing is left for the
    next test."""

    def __init__(self, count=1):
        self.library = simulation_library()
        pelkhid.use_simulation(count)
        self.boards = pelkhid.connect()

    def close(self):
        pelkhid.close()
        pelkhid.use_simulation(0)

    def __len__(self):
        return len(self.boards)

    def __getitem__(self, index):
        return self.boards[index]

    def __iter__(self):
        return iter(self.boards)

    def __repr__(self):
        return "SimulatedBoards(%d)" % len(self.boards)

    def simulation_id(self, board):
        """The simulation id of a board given as an index or as one of these Board objects."""
        if isinstance(board, int):
            if not 0 <= board < len(self.boards):
                raise IndexError("board %d: there are %d simulated boards" % (board, len(self.boards)))
            return board
        for index, known in enumerate(self.boards):
            if known is board:
                return index
        raise ValueError("%r is not one of these simulated boards" % (board,))

    def _control(self, name, board, *values):
        result = getattr(self.library, name)(self.simulation_id(board), *values)
        if result < 0:
            raise RuntimeError("%s failed for board %r" % (name, board))
        return result

    # Faults.
    def nack(self, board=0, transfers=1):
        """The board's next `transfers` I2C transfers, to any address, are not acknowledged."""
        self._control("pelkSim_nackI2CTransfers", board, transfers)

    def fail_writes(self, board=0, fails=True):
        """Writes to the board fail (a broken cable) while it stays plugged in; False ends it."""
        self._control("pelkSim_setWriteFails", board, int(fails))

    def silence(self, board=0, silent=True):
        """The board takes requests but never answers; False makes it answer again."""
        self._control("pelkSim_setSilent", board, int(silent))

    def unplug(self, board=0):
        """Unplugs the board: its open handle fails from now on."""
        self._control("pelkSim_unplug", board)

    def replug(self, board=0):
        """Plugs an unplugged board in again, with its state kept; connect() finds it again."""
        self._control("pelkSim_replug", board)

    def ignore_eeprom_writes(self, board=0, ignores=True):
        """The calibrator ignores EEPROM writes (no programming supply): a store reaches the DAC
        register only. False makes it program again."""
        self._control("pelkSim_setCalibratorIgnoresEepromWrites", board, int(ignores))

    def power_cycle(self, board=0):
        """Powers the calibrator off and on: the EEPROM's code is loaded into the DAC register."""
        self._control("pelkSim_powerCycleCalibrator", board)

    # The calibrator's registers.
    def dac(self, board=0, bits=8):
        """The code in the calibrator's DAC register."""
        return code_of_register(self._control("pelkSim_calibratorDac", board), bits)

    def eeprom(self, board=0, bits=8):
        """The code in the calibrator's EEPROM."""
        return code_of_register(self._control("pelkSim_calibratorEeprom", board), bits)

    def eeprom_writes(self, board=0):
        """The number of EEPROM writes the calibrator took so far."""
        return self._control("pelkSim_calibratorEepromWrites", board)

    def set_eeprom(self, code, board=0, bits=8):
        """Puts `code` into the calibrator's EEPROM, as if stored by an earlier run; the DAC
        register keeps its code until a recall or a power cycle."""
        self._control("pelkSim_setCalibratorEeprom", board, register_of_code(code, bits))

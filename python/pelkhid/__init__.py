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
    NoBoardError,
    VerifyError,
    close,
    connect,
    divider,
    library_version,
    resistors,
    use_simulation,
)

__all__ = [
    "Board",
    "BoardBusyError",
    "BusError",
    "Calibrator",
    "Divider",
    "NoBoardError",
    "VerifyError",
    "close",
    "connect",
    "divider",
    "library_version",
    "resistors",
    "use_simulation",
]

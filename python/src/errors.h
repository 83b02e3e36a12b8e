// The binding's failures as C++ exceptions, each turned into its Python class by the module:
// BusFailure into pelkhid.BusError (a transfer that was not acknowledged or a USB failure; the
// message says what failed in the binding's words, `step` names the calibrator's failed step and
// `detail` keeps the library's box text), VerifyFailure into pelkhid.VerifyError (a BusError: a
// store whose read-back gave another code; `code` and `read_back` carry both), NoBoard into
// pelkhid.NoBoardError (a board that is not open on the calling thread), BoardBusy into
// pelkhid.BoardBusyError (a NoBoardError: a board another program owns). Arguments out of range
// raise pybind11::value_error before anything is sent.
#pragma once

#include <stdexcept>
#include <string>

namespace pelkhidpy {

struct BusFailure : std::runtime_error {
    explicit BusFailure(const std::string &message, std::string failedStep = {}, std::string libraryText = {})
        : std::runtime_error(message), step(std::move(failedStep)), detail(std::move(libraryText))
    {}
    std::string step;    // the calibrator's failed step ("selectAccessMode"); empty for a raw transfer
    std::string detail;  // the library's box text; empty when it showed none
};

struct VerifyFailure : BusFailure {
    VerifyFailure(const std::string &message, int stored, int readBackCode)
        : BusFailure(message, "readBackDiffers"), code(stored), readBack(readBackCode)
    {}
    int code;
    int readBack;
};

struct NoBoard : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// pelkhid.BoardBusyError, a NoBoardError: another program (named with its process id) owns the board.
struct BoardBusy : NoBoard {
    using NoBoard::NoBoard;
};

}  // namespace pelkhidpy

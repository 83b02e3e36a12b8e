// The binding's failures as C++ exceptions, each turned into its Python class by the module:
// BusFailure into pelkhid.BusError (a transfer that was not acknowledged or a USB failure; the
// message is the library's text), NoBoard into pelkhid.NoBoardError (a board that is not open on
// the calling thread). Arguments out of range raise pybind11::value_error before anything is sent.
#pragma once

#include <stdexcept>

namespace pelkhidpy {

struct BusFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct NoBoard : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace pelkhidpy

// The _pelkhid extension module: bridge boards and the VCX5120A calibrator for Python, over
// libpelkhid and the calibrator component. The package pelkhid re-exports it.
#include "bindings.h"
#include "errors.h"

namespace py = pybind11;

PYBIND11_MODULE(_pelkhid, module)
{
    module.doc() = "Bridge boards and the VCX5120A calibrator over libpelkhid.";
    py::register_exception<pelkhidpy::BusFailure>(module, "BusError", PyExc_RuntimeError).doc() =
        "A transfer failed: not acknowledged, or a USB failure. The message is the library's text.";
    py::register_exception<pelkhidpy::NoBoard>(module, "NoBoardError", PyExc_RuntimeError).doc() =
        "The board is not open on the calling thread (another thread's, closed, or from an earlier connect()).";
    pelkhidpy::bindConnection(module);
    pelkhidpy::bindBoard(module);
    pelkhidpy::bindCalibrator(module);
    pelkhidpy::bindDivider(module);
}

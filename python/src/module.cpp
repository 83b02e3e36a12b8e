// The _pelkhid extension module: bridge boards and the VCX5120A calibrator for Python, over
// libpelkhid and the calibrator component. The package pelkhid re-exports it.
#include "bindings.h"
#include "errors.h"

namespace py = pybind11;

namespace {

// The exception classes live as long as the interpreter; they are created once, with the module.
PyObject *busErrorType = nullptr;
PyObject *verifyErrorType = nullptr;

// Raises `type` with the failure's message and its facts as attributes.
void raiseBusFailure(PyObject *type, const pelkhidpy::BusFailure &failure)
{
    py::object error = py::reinterpret_borrow<py::object>(type)(failure.what());
    error.attr("step") = failure.step.empty() ? py::object(py::none()) : py::object(py::str(failure.step));
    error.attr("detail") = failure.detail.empty() ? py::object(py::none()) : py::object(py::str(failure.detail));
    if (const auto *verify = dynamic_cast<const pelkhidpy::VerifyFailure *>(&failure)) {
        error.attr("code") = verify->code;
        error.attr("read_back") = verify->readBack;
    }
    PyErr_SetObject(type, error.ptr());
}

}  // namespace

PYBIND11_MODULE(_pelkhid, module)
{
    module.doc() = "Bridge boards and the VCX5120A calibrator over libpelkhid.";
    busErrorType = PyErr_NewExceptionWithDoc(
        "pelkhid._pelkhid.BusError",
        "A transfer failed: not acknowledged, or a USB failure. The message says what failed; `step` names\n"
        "the calibrator's failed step (None for a raw transfer) and `detail` keeps the library's text.",
        PyExc_RuntimeError, nullptr);
    verifyErrorType = PyErr_NewExceptionWithDoc(
        "pelkhid._pelkhid.VerifyError",
        "A store did not take: the EEPROM read back `read_back`, not the `code` stored. The EEPROM\n"
        "programs only with its programming supply (AVDD + VGH above 20 V); the DAC now holds `read_back`.",
        busErrorType, nullptr);
    module.add_object("BusError", py::handle(busErrorType));
    module.add_object("VerifyError", py::handle(verifyErrorType));
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const pelkhidpy::VerifyFailure &failure) {
            raiseBusFailure(verifyErrorType, failure);
        } catch (const pelkhidpy::BusFailure &failure) {
            raiseBusFailure(busErrorType, failure);
        }
    });
    py::exception<pelkhidpy::NoBoard> &noBoard =
        py::register_exception<pelkhidpy::NoBoard>(module, "NoBoardError", PyExc_RuntimeError);
    noBoard.doc() = "The board is not open for the caller (another process's or thread's, closed, or from an earlier "
                    "connect()), or not there.";
    // Registered after NoBoardError, so that its translator is tried first.
    py::register_exception<pelkhidpy::BoardBusy>(module, "BoardBusyError", noBoard).doc() =
        "Another program owns the board; the message names it and its process id. Nothing was sent.";
    pelkhidpy::bindConnection(module);
    pelkhidpy::bindBoard(module);
    pelkhidpy::bindCalibrator(module);
    pelkhidpy::bindDivider(module);
}

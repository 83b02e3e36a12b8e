// pelkhid.Calibrator: the calibrator component's four operations on one board. The bus sequences
// are the component's own (the same the program sends); this file only checks the arguments,
// releases the GIL around the operation and turns a failure into BusError.
#include "bindings.h"
#include "bit_mode.h"
#include "board.h"
#include "errors.h"
#include "thread_session.h"

#include "bridge_host/board_session.h"
#include "vcx5120a/calibrator.h"

#include <functional>
#include <memory>

namespace py = pybind11;

namespace pelkhidpy {

namespace {

// Turns a Python call on one board into one calibrator operation and its outcome into a return
// value or an exception. set() and store() check their code first; then these and get() and
// recall() hand run() a small lambda. run() claims the board's number, selects that board in the
// calling thread's session, runs the lambda on its calibrator and examines the result once the
// exchange is over. The board and the code width are fixed at construction, so the methods are
// const and keep nothing between calls. bindCalibrator() publishes the class to Python.
class CalibratorHandle {
public:
    CalibratorHandle(std::shared_ptr<Board> board, int bits) : board_(std::move(board)), mode_(requireBitMode(bits))
    {
        // pybind11 turns a Python None into a null shared_ptr, so None gets as far as this test;
        // run() later dereferences board_ without checking it.
        if (!board_)
            throw py::type_error("Calibrator needs a Board");
    }

    const std::shared_ptr<Board> &board() const { return board_; }
    // Derived from the stored mode, not kept beside it, so the width shown to Python cannot drift
    // from the one the operations use.
    int bits() const { return mode_ == vcx5120a::BitMode::sevenBit ? 7 : 8; }

    void set(int code) const
    {
        // Throws before run() is entered, so a code out of range neither claims the board nor
        // starts an exchange.
        checkCode(code);
        run([&](vcx5120a::Calibrator &c) { return c.writeDac(code, mode_); });
    }
    int get() const
    {
        return run([&](vcx5120a::Calibrator &c) { return c.readDac(mode_); }).code;
    }
    void store(int code, bool verify) const
    {
        checkCode(code);
        // The lambda captures by reference, which is sound because run() finishes the operation
        // before store() returns.
        run([&](vcx5120a::Calibrator &c) {
            return c.storeEeprom(code, mode_, verify ? vcx5120a::StoreCheck::verify : vcx5120a::StoreCheck::noVerify);
        });
    }
    int recall() const
    {
        return run([&](vcx5120a::Calibrator &c) { return c.recallEeprom(mode_); }).code;
    }

private:
    using Operation = std::function<vcx5120a::CalibratorResult(vcx5120a::Calibrator &)>;

    void checkCode(int code) const
    {
        // The limit depends on the width: 200 passes in 8-bit mode, while in 7-bit mode it gives
        // "code must be 0..127 in 7-bit mode, got 200".
        if (!vcx5120a::codeInRange(code, mode_))
            throw py::value_error("code must be 0.." + std::to_string(vcx5120a::topCode(mode_)) + " in " +
                                  std::to_string(bits()) + "-bit mode, got " + std::to_string(code));
    }

    // The port is made for each operation on the calling thread, whose capture records the boxes.
    vcx5120a::CalibratorResult run(const Operation &operation) const
    {
        // Taken before the exchange: if the board cannot be claimed this throws, and select() is
        // not reached.
        const std::int16_t number = board_->checkedNumber();
        ThreadSession &session = ThreadSession::current();
        vcx5120a::CalibratorResult result;
        std::string libraryText;
        // The result and the box text are copied out to locals here, and the exceptions are built
        // after exchange() has returned. The text is read after the operation because the
        // operation is what produces it.
        session.exchange([&] {
            bridgehost::BoardSession &boards = session.boards();
            boards.select(number);
            result = operation(boards.calibrator());
            libraryText = boards.port().libraryText();
        });
        // Tested ahead of the general failure so that a differing read-back carries both codes:
        // storing 120 and reading back 96 raises with code 120 and read_back 96.
        if (result.failure == vcx5120a::CalibratorFailure::readBackDiffers && result.readBack)
            throw VerifyFailure(vcx5120a::describe(result) +
                                    " (the EEPROM programs only with its programming supply, AVDD + VGH above 20 V; "
                                    "the DAC now holds the code read back)",
                                result.code, *result.readBack);
        // The failure's name becomes the Python exception's `step`.
        if (!result.ok())
            throw BusFailure(vcx5120a::describe(result), std::string(vcx5120a::failureName(result.failure)),
                             result.ok() ? std::string() : libraryText);
        return result;
    }

    std::shared_ptr<Board> board_;
    vcx5120a::BitMode mode_;
};

}  // namespace

void bindCalibrator(py::module_ &module)
{
    // The constructor takes a shared_ptr<Board>, so a Calibrator keeps its Board alive even after
    // the script drops its own reference.
    py::class_<CalibratorHandle>(module, "Calibrator", R"doc(
The VCX5120A calibrator at I2C address 0x28 of a board.

Each operation sends exactly what the evaluation program sends for the same action: it writes
the access mode first and touches the data register only after that write was acknowledged.
Only store() writes the EEPROM, and it reads the code back. A failed transfer raises BusError
naming the step that failed (its `step`), with the library's text as its `detail`; a store that
did not take raises VerifyError; a code outside the mode's range raises ValueError and sends
nothing.
Like its Board, a Calibrator works on the thread that connected the board.)doc")
        .def(py::init<std::shared_ptr<Board>, int>(), py::arg("board"), py::arg("bits") = 8,
             "bits: 8 for codes 0..255, 7 for codes 0..127.")
        .def_property_readonly("board", &CalibratorHandle::board, "The board the calibrator sits on.")
        .def_property_readonly("bits", &CalibratorHandle::bits, "The code width: 8 or 7.")
        .def("set", &CalibratorHandle::set, py::arg("code"),
             "Writes the code live into the DAC register; the EEPROM keeps its code.")
        .def("get", &CalibratorHandle::get, "Reads the code in the DAC register.")
        .def("store", &CalibratorHandle::store, py::arg("code"), py::arg("verify") = true,
             "Stores the code into the EEPROM (and the DAC register), waits the 100 ms the EEPROM needs "
             "to program, then recalls the EEPROM and compares. Raises VerifyError (a BusError with "
             "`code` and `read_back`) when the EEPROM gave another code back; the DAC then holds that code. "
             "verify=False skips the read-back.")
        .def("recall", &CalibratorHandle::recall, "Loads the EEPROM's code into the DAC register and returns it.");
}

}  // namespace pelkhidpy

/*
 * Carries out a Python caller's bus and LED commands on one board. Each command first checks its
 * arguments, then calls checkedNumber(), which compares process, thread and connection with those
 * stored at construction and claims the board; a bad argument therefore raises before anything is
 * claimed or sent. The library call then runs inside the thread session's exchange(), which
 * returns the text of the boxes shown meanwhile. raiseOnFailure() turns a failed result and that
 * text into a BusFailure.
 */
#include "board.h"

#include "bindings.h"
#include "bridge_host/library_i2c_port.h"
#include "errors.h"
#include "pelkhid.h"
#include "thread_session.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <unistd.h>
#include <memory>

namespace py = pybind11;

namespace pelkhidpy {

namespace {

constexpr int kTopAddress = 127;
constexpr std::int16_t kNotSilent = PELKHID_FALSE;

std::uint8_t checkedAddress(int address)
{
    // Tested on the int before it is narrowed: 300 would otherwise become 44 and address another
    // device.
    if (address < 0 || address > kTopAddress)
        throw py::value_error("address must be a 7-bit I2C address (0..127), got " + std::to_string(address));
    return static_cast<std::uint8_t>(address);
}

// The register byte sent before the data; 0 when there is none. The library sends no register
// phase for register 0, so register 0 cannot be asked for: it would silently address the wrong byte.
std::uint8_t checkedRegister(std::optional<int> reg)
{
    if (!reg)
        return 0;
    if (*reg < 1 || *reg > 255)
        throw py::value_error("register must be 1..255 or None (a register 0 is the first data byte "
                              "of a write), got " +
                              std::to_string(*reg));
    return static_cast<std::uint8_t>(*reg);
}

std::int16_t checkedLed(int led)
{
    if (led != 0 && led != 1)
        throw py::value_error("led must be 0 or 1, got " + std::to_string(led));
    return static_cast<std::int16_t>(led);
}

// Bytes from anything bytes() takes: bytes, bytearray, memoryview, a sequence of ints 0..255.
std::string bytesOf(const py::object &data)
{
    // PyBytes_FromObject refuses a str as well; testing first gives a message that names the
    // argument.
    if (PyUnicode_Check(data.ptr()))
        throw py::type_error("data must be bytes or a sequence of ints, not str");
    // The call returns a new reference, so it is stolen, not borrowed, and released when this
    // function ends.
    const py::object bytes = py::reinterpret_steal<py::object>(PyBytes_FromObject(data.ptr()));
    // Null means Python has already set an error, such as the ValueError for an element of 256;
    // this passes that error on unchanged.
    if (!bytes)
        throw py::error_already_set();
    // The length comes from the object, not from a terminator, so zero bytes in the data survive.
    // The copy is needed because the bytes object dies on return.
    return std::string(PyBytes_AS_STRING(bytes.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr())));
}

// A failed transfer in the binding's words, the library's boxes kept as the detail.
void raiseOnFailure(bool failed, const std::string &boxes, std::uint8_t address = 0)
{
    // The address is only for the wording; the LED commands and the scan have no single target and
    // leave it 0.
    if (failed)
        throw BusFailure(bridgehost::transferFailureWords(boxes, address), {}, boxes);
}

}  // namespace

// Records the calling thread and process as the owners, so it must run on the thread that
// connects. An empty serial becomes nullopt, which Python sees as None.
Board::Board(const bridgehost::BoardInfo &info, std::uint64_t connection)
    : number_(info.number), path_(info.path),
      serial_(info.serial.empty() ? std::nullopt : std::optional<std::string>(info.serial)),
      owner_(std::this_thread::get_id()), process_(static_cast<long>(::getpid())), connection_(connection)
{
    // Fills the outer optional, so a version already known from connecting is never asked for
    // again.
    if (info.firmware)
        firmware_.emplace(info.firmware->text());
}

// Called by each command after its arguments are checked. The claim is repeated on every call, so
// a board lost to another program is noticed at the next use.
std::int16_t Board::checkedNumber() const
{
    // Tested before the thread, because the thread that survives a fork keeps its id in the child
    // and would pass that test.
    if (static_cast<long>(::getpid()) != process_)
        throw NoBoard("board " + std::to_string(number_) + " was connected by process " + std::to_string(process_) +
                      "; a child process connects its own boards");
    if (std::this_thread::get_id() != owner_)
        throw NoBoard("board " + std::to_string(number_) +
                      " was connected on another thread; each thread connects its own boards");
    // The stored connection is compared with that of the calling thread's session, so it comes
    // after the thread test: another thread gets the message about threads.
    if (ThreadSession::current().connection() != connection_)
        throw NoBoard("board " + std::to_string(number_) +
                      " is from an earlier connect() or was closed; use the boards the last connect() returned");
    std::int16_t claim = PELKHID_CLAIM_OWNED;
    const std::int16_t number = number_;
    ThreadSession &session = ThreadSession::current();
    const std::string boxes = session.exchange([&] { claim = session.boards().claim(number); });
    // Kept apart from the other failures so that Python code can tell a board in use from a
    // missing one; the box text names the owner.
    if (claim == PELKHID_CLAIM_IN_USE)
        throw BoardBusy(boxes);
    // A claim can fail without a box, and the exception then needs words of its own.
    if (claim != PELKHID_CLAIM_OWNED)
        throw NoBoard(boxes.empty() ? "board " + std::to_string(number_) + " is not open" : boxes);
    return number_;
}

// Fills the mutable cache on first use. The outer optional says whether the board was asked, the
// inner one whether it answered. A missing answer is stored too, so later reads give None without
// another exchange. If checkedNumber() throws, nothing is stored and the next read tries again.
std::optional<std::string> Board::firmwareVersion() const
{
    if (!firmware_) {
        const std::int16_t board = checkedNumber();
        std::optional<bridgehost::FirmwareVersion> version;
        ThreadSession &session = ThreadSession::current();
        // The returned box text is dropped: a board that does not answer yields None here, not an
        // exception.
        session.exchange([&] { version = session.boards().firmwareVersion(board); });
        firmware_.emplace(version ? std::optional<std::string>(version->text()) : std::nullopt);
    }
    return *firmware_;
}

void Board::i2cWrite(int address, const py::object &data, std::optional<int> reg) const
{
    const std::uint8_t target = checkedAddress(address);
    const std::uint8_t registerByte = checkedRegister(reg);
    const std::string bytes = bytesOf(data);
    // The register takes one byte of the transfer: with the limit of 59, 58 data bytes and a
    // register fit, 59 and a register do not. This also has to precede the copy into the fixed
    // array and the narrowing of the size below.
    if (bytes.size() + (reg ? 1 : 0) > PELKHID_I2C_WRITE_MAX)
        throw py::value_error("one write carries at most " + std::to_string(PELKHID_I2C_WRITE_MAX) +
                              " bytes, register included");
    const std::int16_t board = checkedNumber();
    pelkHID_ByteArray array{};
    array.count = static_cast<std::int32_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), array.data);
    const auto count = static_cast<std::uint8_t>(bytes.size());
    std::int16_t result = PELKHID_DONE;
    // The lambda touches only plain C++ data, because the GIL is released while the board works;
    // the Python object was copied out beforehand. The registers array is an output the call
    // requires and is not used afterwards.
    const std::string boxes = ThreadSession::current().exchange([&] {
        pelkHID_ByteArray registers{};
        result = pelkHID_doI2CWrite(&target, &registerByte, &count, &array, &registers, &board, &kNotSilent);
    });
    raiseOnFailure(result != PELKHID_DONE, boxes, target);
}

py::bytes Board::i2cRead(int address, int count, std::optional<int> reg) const
{
    const std::uint8_t target = checkedAddress(address);
    const std::uint8_t registerByte = checkedRegister(reg);
    // Zero is allowed and still runs a transfer; the upper limit keeps the count within the
    // library's array.
    if (count < 0 || count > PELKHID_I2C_READ_MAX)
        throw py::value_error("count must be 0.." + std::to_string(PELKHID_I2C_READ_MAX) + ", got " +
                              std::to_string(count));
    const std::int16_t board = checkedNumber();
    const auto wanted = static_cast<std::uint8_t>(count);
    pelkHID_ByteArray array{};
    std::int16_t result = PELKHID_DONE;
    const std::string boxes = ThreadSession::current().exchange([&] {
        pelkHID_ByteArray registers{};
        result = pelkHID_doI2CRead(&target, &registerByte, &wanted, &array, &registers, &board, &kNotSilent);
    });
    raiseOnFailure(result != PELKHID_DONE, boxes, target);
    // The library reports how many bytes it stored, and clamping keeps the copy within what was
    // asked. For a count of 4, a reported 3 gives 3 bytes, 6 gives 4 and -1 gives none, so the
    // result can be shorter than requested.
    const auto got = static_cast<std::size_t>(std::clamp<std::int32_t>(array.count, 0, count));
    return py::bytes(reinterpret_cast<const char *>(array.data), got);
}

std::vector<int> Board::scan() const
{
    const std::int16_t board = checkedNumber();
    ThreadSession &session = ThreadSession::current();
    std::vector<int> found;
    std::string failure;
    // A probe is silent for an address that does not answer; a box means the board failed, and
    // the scan stops there rather than ask about the same failure for every address.
    session.exchange([&] {
        // The whole sweep runs in one exchange. Testing the failure text here ends it early: a box
        // at address 5 means 6 and above are not probed.
        for (int address = 0; address <= kTopAddress && failure.empty(); ++address) {
            const auto probed = static_cast<std::uint8_t>(address);
            const std::uint8_t noRegister = PELKHID_NO_REGISTER;
            if (pelkHID_probeI2CAddress(&probed, &board, &noRegister) == PELKHID_DONE)
                found.push_back(address);
            // Taken after each probe so that a box is seen at once. The text is collected here,
            // which is why the exchange's own return value is not used.
            failure = session.capture().takeText();
        }
    });
    // On a board failure the addresses found so far are discarded, so a returned list comes from a
    // complete sweep.
    raiseOnFailure(!failure.empty(), failure);
    return found;
}

bool Board::led(int led) const
{
    const std::int16_t number = checkedLed(led);
    const std::int16_t board = checkedNumber();
    std::int16_t state = PELKHID_LED_OFF;
    const std::string boxes = ThreadSession::current().exchange([&] { state = pelkHID_getLEDState(&number, &board); });
    // The getter returns the LED's state and no status, so a box is the only sign of failure.
    // Without this test a failed read would pass for an LED state.
    raiseOnFailure(!boxes.empty(), boxes);
    return state == PELKHID_LED_ON;
}

void Board::setLed(int led, bool on) const
{
    const std::int16_t number = checkedLed(led);
    const std::int16_t board = checkedNumber();
    const std::uint8_t value = on ? PELKHID_LED_ON : PELKHID_LED_OFF;
    std::int16_t result = PELKHID_DONE;
    const std::string boxes =
        ThreadSession::current().exchange([&] { result = pelkHID_setLEDState(&value, &number, &board); });
    // Either sign counts as failure: a result other than done, or a box shown during the call.
    raiseOnFailure(result != PELKHID_DONE || !boxes.empty(), boxes);
}

void bindBoard(py::module_ &module)
{
    // The docstrings spell out the limits 59 and 62, while the checks use PELKHID_I2C_WRITE_MAX
    // and PELKHID_I2C_READ_MAX; a change to either constant needs the text changed as well.
    py::class_<Board, std::shared_ptr<Board>>(module, "Board", R"doc(
A bridge board as connect() found it.

A Board belongs to the process and thread that called connect() and to that connection: used in
another process (after fork), from another thread (an ended one too), or after the next connect()
or close(), it raises NoBoardError and sends nothing. Its first use makes the board this
process's own until close() or the process ends; a board that another program owns raises
BoardBusyError (a NoBoardError naming the program and its process id) and sends nothing.
Every transfer releases the GIL while the board works.)doc")
        .def_property_readonly("number", &Board::number, "The library's number of the board (0 first).")
        .def_property_readonly("path", &Board::path, "The board's device path.")
        .def_property_readonly("serial", &Board::serial,
                               "The board's USB serial number; None when it has none. Unlike the number, "
                               "it names the same board whichever other boards are missing or in use.")
        .def_property_readonly("firmware_version", &Board::firmwareVersion,
                               "The firmware version as \"1.3 (2026-03-15)\" (\"1.3\" without a valid "
                               "date), asked of the board when first read; None when it did not answer.")
        .def("i2c_write", &Board::i2cWrite, py::arg("address"), py::arg("data"), py::arg("register") = py::none(),
             R"doc(Writes data (bytes or ints 0..255) to the 7-bit I2C address in one transfer.

register: 1..255 is sent as a register byte before the data; None sends none (the calibrator
takes its register number as the first data byte). At most 59 bytes, register included.
Raises BusError when the device does not acknowledge or the USB transfer fails, ValueError for
an argument out of range (nothing sent).)doc")
        .def("i2c_read", &Board::i2cRead, py::arg("address"), py::arg("count"), py::arg("register") = py::none(),
             R"doc(Reads count (0..62) bytes from the 7-bit I2C address and returns them.

register: 1..255 is sent as a register byte first; None reads at the device's register pointer.
Raises BusError or ValueError like i2c_write.)doc")
        .def("scan", &Board::scan, "The 7-bit addresses (0..127) that acknowledge, in ascending order.")
        .def("led", &Board::led, py::arg("led"), "Whether LED 0 or 1 is on.")
        .def("set_led", &Board::setLed, py::arg("led"), py::arg("on"),
             "Switches LED 0 or 1 on or off; the other LED keeps its state.")
        .def("__repr__", [](const Board &board) {
            // Uses stored values only, so printing a Board neither claims it nor raises after
            // close().
            return "<pelkhid.Board " + std::to_string(board.number()) + " " + board.path() + ">";
        });
}

}  // namespace pelkhidpy

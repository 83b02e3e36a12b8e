// The module's connection functions: use_simulation, connect and close, each for the calling
// thread (the library keeps its boards per thread).
#include "bindings.h"
#include "board.h"
#include "errors.h"
#include "thread_session.h"

#include "bridge_host/board_info.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"

#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace pelkhidpy {

namespace {

// Switches the library to simulated boards and opens or closes the calling thread's connection.
// connect() installs the message callback, starts a new connection, searches for boards inside the
// session's exchange and wraps what it found in Board objects that carry the connection's number.
// With a serial number it narrows them to one board and claims it at once. close() starts a new
// connection too, then gives the boards up and removes the callback last.
void useSimulation(int boards)
{
    // Tested before the reset, so a refused count leaves the present boards as they are. Zero is a
    // valid count.
    if (boards < 0 || boards > PELKHID_SIM_BOARDS_MAX)
        throw py::value_error("boards must be 0.." + std::to_string(PELKHID_SIM_BOARDS_MAX) + ", got " +
                              std::to_string(boards));
    pelkSim_reset(boards);
}

// The one board with this serial number, claimed for this process. Several boards of one batch
// may carry the same number: then none is chosen, and nothing is sent to any of them.
std::shared_ptr<Board> boardWithSerial(const std::vector<bridgehost::BoardInfo> &found, const std::string &serial,
                                       std::uint64_t connection)
{
    // These point into `found`, which the caller keeps alive and unchanged for the whole call.
    std::vector<const bridgehost::BoardInfo *> matching;
    std::string serials, paths;
    for (const bridgehost::BoardInfo &info : found) {
        // Collects the serial numbers of all boards for the error text, with a placeholder for a
        // board that has none: two boards, one of them without a number, read as "A1, (none)".
        serials += (serials.empty() ? "" : ", ") + (info.serial.empty() ? std::string("(none)") : info.serial);
        if (info.serial == serial) {
            matching.push_back(&info);
            // Only the matching boards' paths are listed, since the path is what tells boards with
            // one shared number apart.
            paths += (paths.empty() ? "" : ", ") + info.path;
        }
    }
    if (matching.empty())
        throw NoBoard("no board with serial number " + serial + " (serial numbers found: " + serials + ")");
    if (matching.size() > 1)
        throw NoBoard("serial number " + serial + " is carried by " + std::to_string(matching.size()) + " boards (" +
                      paths + "); nothing was sent to any of them");
    // Exactly one match is left here, so front() is valid and the choice does not depend on the
    // search order.
    auto board = std::make_shared<Board>(*matching.front(), connection);
    board->checkedNumber();  // claims it, or raises BoardBusyError naming its holder
    return board;
}

std::vector<std::shared_ptr<Board>> connect(py::object onMessage, std::optional<std::string> serial)
{
    ThreadSession &session = ThreadSession::current();
    // Installed before the search, so a box shown while searching already reaches the new
    // callback.
    session.setOnMessage(std::move(onMessage));
    // Must precede the Board objects below: they take session.connection() afterwards and so carry
    // the new number, while boards from an earlier connect() keep the old one and are stale.
    session.startConnection();
    // No board is asked anything here: a board is taken by its first use, and the boards this
    // script never uses stay free for other programs.
    std::vector<bridgehost::BoardInfo> found;
    // The lambda fills `found` by reference; the Board objects are built after the exchange has
    // ended.
    session.exchange([&] {
        session.boards().connect();
        found = session.boards().boards(false);
    });
    // The serial filter works on the finished search, so a missing or shared number is reported
    // without a second search.
    if (serial)
        return {boardWithSerial(found, *serial, session.connection())};
    std::vector<std::shared_ptr<Board>> boards;
    // One Board for each entry, in the order of the search and unclaimed; with nothing found the
    // list stays empty and no error is raised.
    for (const bridgehost::BoardInfo &info : found)
        boards.push_back(std::make_shared<Board>(info, session.connection()));
    return boards;
}

void close()
{
    ThreadSession &session = ThreadSession::current();
    // Done first, so the thread's Board objects are already stale when their boards are given up.
    session.startConnection();
    session.exchange([&] { session.boards().lend(); });
    // Cleared after the exchange, so a box shown while the boards are given up still reaches the
    // script's callback.
    session.setOnMessage(py::none());
}

}  // namespace

void bindConnection(py::module_ &module)
{
    module.def("use_simulation", &useSimulation, py::arg("boards") = 1, R"doc(
Replaces the USB boards by `boards` (0..8) fresh simulated bridge boards, each with a calibrator
at 0x28, as PELKHID_SIM does. 0 gives no board at all, as a refused PELKHID_SIM value does: a
simulation never reaches the USB devices. Call it before connect(); it resets the simulated boards of every
thread.)doc");
    // The optional serial and the returned vector convert through pybind11/stl.h; without that
    // include the call would fail at run time, not when compiling.
    module.def("connect", &connect, py::arg("on_message") = py::none(), py::arg("serial") = py::none(), R"doc(
Finds the bridge boards for the calling thread and returns them ([] when there is none).

A board becomes this process's own at its first use and stays so until close() or the process
ends; boards a script never uses stay free for other programs. serial: returns [the board] with
that USB serial number, made this process's own at once; raises NoBoardError when no board has
it or when several boards share it (naming them by path; nothing is sent to any of them), and
BoardBusyError when another program owns it.

Never prompts: the library's message boxes are answered at once (Cancel, or OK where a box has
no Cancel); a transfer that fails raises BusError with the text of its boxes. A host that
wants to retry gives on_message: it is called with the text of each Retry/Cancel box shown on
this thread until the next connect() or close(), and a true result answers Retry (Retry on
"not found" searches again; on a USB failure it reconnects and repeats the transfer). An
exception raised by on_message cancels the call and is raised from it.

The library keeps its boards per thread: boards connected on one thread are unknown to another,
and each Python thread that talks to boards calls connect() itself. Boards of an earlier
connect() on the same thread are stale once this one runs.)doc");
    module.def("close", &close, R"doc(
Closes the calling thread's boards; their Board objects raise NoBoardError from now on. The
next connect() keeps the board numbers of the boards still plugged in.)doc");
    // Wrapped in a lambda so that Python gets its own copy of the text as a str.
    module.def(
        "library_version", [] { return std::string(pelkHID_getLibraryVersion()); },
        "The version of libpelkhid, \"major.minor.patch\".");
}

}  // namespace pelkhidpy

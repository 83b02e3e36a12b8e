// The module's connection functions: use_simulation, connect and close, each for the calling
// thread (the library keeps its boards per thread).
#include "bindings.h"
#include "board.h"
#include "thread_session.h"

#include "bridge_host/board_info.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"

#include <pybind11/stl.h>

#include <memory>
#include <vector>

namespace py = pybind11;

namespace pelkhidpy {

namespace {

void useSimulation(int boards)
{
    if (boards < 0 || boards > PELKHID_SIM_BOARDS_MAX)
        throw py::value_error("boards must be 0.." + std::to_string(PELKHID_SIM_BOARDS_MAX) + ", got " +
                              std::to_string(boards));
    pelkSim_reset(boards);
}

std::vector<std::shared_ptr<Board>> connect(py::object onMessage)
{
    ThreadSession &session = ThreadSession::current();
    session.setOnMessage(std::move(onMessage));
    session.startConnection();
    std::vector<bridgehost::BoardInfo> found;
    session.exchange([&] {
        session.boards().connect();
        found = session.boards().boards(true);
    });
    std::vector<std::shared_ptr<Board>> boards;
    for (const bridgehost::BoardInfo &info : found)
        boards.push_back(std::make_shared<Board>(info, session.connection()));
    return boards;
}

void close()
{
    ThreadSession &session = ThreadSession::current();
    session.startConnection();
    session.exchange([&] { session.boards().lend(); });
    session.setOnMessage(py::none());
}

}  // namespace

void bindConnection(py::module_ &module)
{
    module.def("use_simulation", &useSimulation, py::arg("boards") = 1, R"doc(
Replaces the USB boards by `boards` (0..8) fresh simulated bridge boards, each with a calibrator
at 0x28, as PELKHID_SIM does. Call it before connect(); it resets the simulated boards of every
thread.)doc");
    module.def("connect", &connect, py::arg("on_message") = py::none(), R"doc(
Finds and opens the bridge boards for the calling thread and returns them ([] when there is none).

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
    module.def(
        "library_version", [] { return std::string(pelkHID_getLibraryVersion()); },
        "The version of libpelkhid, \"major.minor.patch\".");
}

}  // namespace pelkhidpy

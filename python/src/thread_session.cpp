#include "thread_session.h"

#include "bridge_host/library_api.h"

#include <atomic>

namespace py = pybind11;

namespace pelkhidpy {

ThreadSession &ThreadSession::current()
{
    thread_local ThreadSession session;
    return session;
}

ThreadSession::ThreadSession()
    : boards_(bridgehost::linkedLibraryApi(),
              {.captureBoxes = true,
               .answerer = [this](const bridgehost::CapturedMessage &message) { return answer(message); },
               .pause = {}})
{}

ThreadSession::~ThreadSession()
{
    // A thread's storage ends after Python let go of the thread (or of the whole interpreter);
    // dropping the callable then would touch Python without its lock, so it is left alone.
    if (!Py_IsInitialized() || !PyGILState_Check())
        onMessage_.release();
}

void ThreadSession::startConnection()
{
    static std::atomic<std::uint64_t> lastConnection{0};
    connection_ = ++lastConnection;
}

void ThreadSession::setOnMessage(py::object callable)
{
    if (!callable.is_none() && !PyCallable_Check(callable.ptr()))
        throw py::type_error("on_message must be callable or None");
    onMessage_ = callable.is_none() ? py::object() : std::move(callable);
}

bool ThreadSession::answer(const bridgehost::CapturedMessage &message)
{
    if (!onMessage_)
        return false;
    py::gil_scoped_acquire locked;
    // After the callable failed once, the rest of the call is cancelled without asking again.
    if (callbackError_)
        return false;
    try {
        const py::object reply = onMessage_(message.text);
        const int retry = PyObject_IsTrue(reply.ptr());
        if (retry < 0)
            throw py::error_already_set();
        return retry == 1;
    } catch (py::error_already_set &error) {
        callbackError_.emplace(std::move(error));
        return false;
    }
}

void ThreadSession::raiseCallbackError()
{
    if (!callbackError_)
        return;
    py::error_already_set error = std::move(*callbackError_);
    callbackError_.reset();
    capture().take();
    throw error;
}

}  // namespace pelkhidpy

// Everything that differs between the operating systems, in one list. Each function below has one
// definition per platform, in platform/<platform>/<seam>.cpp (the file name is given with each);
// hidbridge/CMakeLists.txt picks the platform's folders, and everything else compiles for all.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/device_lock.h"

namespace pelkhid {

class HidBackend;
struct LibraryState;

// system_backend.cpp: the operating system's HID devices: hidapi on Linux, SetupAPI and the HID
// class driver on Windows.
HidBackend &systemBackend();

// device_lock.cpp: takes the lock on lockPath (an existing file, opened read-only). An empty path
// has nothing to lock: the attempt succeeds with an empty lock. On platforms without the lock
// (Windows) the same holds.
LockAttempt lockDevice(const std::string &lockPath);

// library_state.cpp: the calling thread's own state, made at its first use and destroyed when the
// thread ends.
LibraryState &state();

// library_state.cpp: the id of the calling process. A handle remembers the process that opened it:
// a child made by fork inherits the handle but must not use it.
long currentProcessId();

// month_names.cpp: the full name of month 1..12 as UTF-8 text, read without touching the process's
// own locale. POSIX: the locale the environment gives for dates (LC_ALL, else LC_TIME, else LANG).
// Windows: the user's default locale. Nothing when the month is out of range, that locale is not
// installed, or its name cannot be converted to UTF-8.
std::optional<std::string> localMonthName(int month);

// terminal.cpp: true when standard input is an interactive terminal (a console window on
// Windows), so the default message handler can ask for an answer there.
bool standardInputIsTerminal();

// trace_file.cpp: appends the line to the file at path, creating it; the reason when it could
// not, else empty. The file is opened for this line only, so that the log survives a crash of the
// host, another process may rotate it, and a change of PELKHID_TRACE takes effect at the next
// report. Only a regular file is written: a pipe, socket or device is refused without waiting.
std::string appendTraceLine(const char *path, const std::string &line);

}  // namespace pelkhid

// simulated_bench_files.cpp: the file operations a simulated bench needs: a lock that one process
// (or thread) at a time holds on a file, waiting for it, and a file replaced whole by another in
// one step, so that a reader sees the old state or the new one, never half of it.
namespace pelkhid::sim {

// Held until the returned object is destroyed; the system drops it when the process ends,
// however it ends. Null when the file cannot be opened.
std::shared_ptr<void> lockFileExclusively(const std::filesystem::path &file);

// Moves `from` over `to`, replacing it in one step. True when it was done.
bool replaceFile(const std::filesystem::path &from, const std::filesystem::path &to);

}  // namespace pelkhid::sim

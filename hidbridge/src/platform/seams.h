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
// has nothing to lock: the attempt succeeds with an empty lock. On Windows the lock is a named
// section per path that holds the holder's record (the file itself is not locked). A device node is locked as it is; a
// lock file (a simulated board's) must be a regular file, is never opened through a link, and a pipe in its place is
// refused without waiting.
enum class LockTarget { deviceNode, lockFile };
LockAttempt lockDevice(const std::string &lockPath, LockTarget target = LockTarget::deviceNode);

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

// simulated_bench_files.cpp: the file operations a simulated bench needs, made so that a file
// that another user or a damaged run put in the bench's folder cannot make the library write
// through a link, wait on a pipe or read without end: every open leaves a link at the last
// component alone and accepts only a regular file, reads are bounded, new files are made only
// where nothing stands, and a folder is used only when it is the user's own and nobody else may
// write to it. Also a lock that one process (or thread) at a time holds on a file, and a file or
// folder replaced in one step, so that a reader sees the old state or the new one, never half.
namespace pelkhid::sim {

// What stops `folder` from holding the files of a bench (or of the simulated boards' locks), as a
// phrase after the folder's name ("is a link", "belongs to another user", ...); empty when
// nothing does. A missing folder gives "does not exist".
std::string folderProblem(const std::filesystem::path &folder);

// The whole text of a regular file of at most maxBytes bytes. `missing` when there is no file;
// otherwise nothing with the reason in `why` when it is a link, a pipe, a device or a folder, is
// larger, or cannot be read.
struct FileText {
    std::optional<std::string> text;
    bool missing = false;
    std::string why;
};
FileText readRegularFile(const std::filesystem::path &file, std::size_t maxBytes);

// Makes `file`, where nothing may stand yet (a link counts), and writes `text` into it. The
// reason when it could not, else empty.
std::string writeNewFile(const std::filesystem::path &file, const std::string &text);

// Makes `file` empty when nothing stands there; an existing regular file is kept. The reason
// when it is missing afterwards or is no regular file, else empty.
std::string makeFileIfMissing(const std::filesystem::path &file);

// Held until the returned object is destroyed; the system drops it when the process ends,
// however it ends. Null, with the reason in `why`, when the file cannot be opened or is no
// regular file.
std::shared_ptr<void> lockFileExclusively(const std::filesystem::path &file, std::string &why);

// Moves `from` over `to`, replacing it in one step. True when it was done.
bool replaceFile(const std::filesystem::path &from, const std::filesystem::path &to);

// The calling process's id, which names its temporary folders.
unsigned long processId();

// Moves the folder `from` to `to` in one step when `to` is missing or an empty folder; false
// (nothing moved) when `to` holds anything.
bool moveFolderIntoPlace(const std::filesystem::path &from, const std::filesystem::path &to);

}  // namespace pelkhid::sim

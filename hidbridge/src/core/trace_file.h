// Appending one line to the trace file: one implementation per platform (trace_file_posix.cpp,
// trace_file_windows.cpp).
#pragma once

#include <string>

namespace pelkhid {

// Appends the line to the file at path, creating it; the reason when it could not, else empty.
// The file is opened for this line only, so that the log survives a crash of the host, another
// process may rotate it, and a change of PELKHID_TRACE takes effect at the next report. Only a
// regular file is written: a pipe, socket or device is refused without waiting.
std::string appendTraceLine(const char *path, const std::string &line);

}  // namespace pelkhid

// The file operations a shared bench needs from the operating system: a lock that one process
// (or thread) at a time holds on a file, waiting for it, and a file replaced whole by another
// in one step, so that a reader sees the old state or the new one, never half of it.
#pragma once

#include <filesystem>
#include <memory>

namespace pelkhid::sim {

// Held until the returned object is destroyed; the system drops it when the process ends,
// however it ends. Null when the file cannot be opened.
std::shared_ptr<void> lockFileExclusively(const std::filesystem::path &file);

// Moves `from` over `to`, replacing it in one step. True when it was done.
bool replaceFile(const std::filesystem::path &from, const std::filesystem::path &to);

}  // namespace pelkhid::sim

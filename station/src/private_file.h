// A file of the user's alone, such as the spool: its folder is the user's own, is no link and
// cannot be written by other users (made 0700 when it is missing); the file is the user's own
// regular file, no link, mode 0600 (made so, with O_EXCL, when it is missing). The same rules as
// the simulated bench's files, for the station, which does not reach into the library.
#pragma once

#include <filesystem>
#include <string>
#include <cstdint>

namespace station {

// Why `folder` may not hold a private file; empty when it may. `missing` is set when there is
// no such folder.
std::string privateFolderProblem(const std::filesystem::path &folder, bool &missing);

// Makes `folder` and the folders above it that are missing, each with mode 0700, then checks it as
// privateFolderProblem does. Empty when the folder may hold a private file.
std::string makePrivateFolder(const std::filesystem::path &folder);

// The file that a private file check found: which file it is, so that a later open can be compared.
struct PrivateFile {
    bool missing = false;      // there is no such file (and none was made)
    bool made = false;         // the check made it, empty
    std::uint64_t device = 0;  // the file's device (on Windows its volume's serial number)
    std::uint64_t inode = 0;   // its number on the device (on Windows its file index)
    std::string problem;       // why the file may not be used; empty when it may
};

// Opens `file` without following a link and checks it; with `make`, a missing file is made with
// mode 0600 and O_EXCL. The file is closed again: the caller opens it its own way and compares it
// with sameFile.
PrivateFile checkPrivateFile(const std::filesystem::path &file, bool make);

// Whether `file` is still the file that `checked` found (not replaced in between, and no link).
bool sameFile(const std::filesystem::path &file, const PrivateFile &checked);

}  // namespace station

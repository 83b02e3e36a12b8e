// A shared module's file checked before it is loaded. The dynamic loader maps a module's segments
// as its program headers place them; a file cut short (a copy that broke off, a full disk) maps
// pages past its end, and the first touch of one ends the program with SIGBUS. So the file's ELF
// header and program headers are read first and every loadable segment must lie within the file.
// On Windows the file's PE headers are checked the same way (pe_file_check.h): every section's
// data must lie within the file. On other platforms the check passes every file.
#pragma once

#include <QString>

#include <optional>

namespace moduleFileCheck {

// The file QLibrary loads for `name` (a QLibrary name: with or without prefix and suffix); empty
// when there is none.
QString fileFor(const QString &name);

// Why the module file at `path` cannot be loaded safely ("the file ends at byte 60, inside its ELF
// header"; on Windows "... inside its DOS header"), or nothing when it can.
std::optional<QString> damage(const QString &path);

}  // namespace moduleFileCheck

// A Windows module's file (a PE image) checked before it is loaded, as module_file_check.h checks
// an ELF file: the DOS header, the PE signature its e_lfanew points at, the COFF header and the
// section table must lie within the file, and so must the raw data of every section, which the
// loader maps from the file. A file cut short fails one of these and is named damaged instead of
// being handed to the loader. Pure logic over the file's first bytes, so it is tested on every
// platform.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace moduleFileCheck {

// Why a module file of `size` bytes whose first bytes are `start` (the whole file, or at least its
// first 64 KiB) cannot be loaded safely ("the file ends at byte 300, inside its section table"),
// or nothing when it can.
std::optional<QString> peDamage(const QByteArray &start, qint64 size);

}  // namespace moduleFileCheck

#include "platform/pe_file_check.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>

namespace moduleFileCheck {
namespace {

constexpr qint64 kDosHeaderSize = 64;
constexpr qint64 kPeOffsetField = 0x3c;  // e_lfanew: where the PE signature is
constexpr qint64 kSignatureSize = 4;     // "PE\0\0"
constexpr qint64 kCoffHeaderSize = 20;
constexpr qint64 kSectionCountField = 2;         // in the COFF header
constexpr qint64 kOptionalHeaderSizeField = 16;  // in the COFF header
constexpr qint64 kSectionEntrySize = 40;
constexpr qint64 kRawSizeField = 16;  // SizeOfRawData, in a section entry
constexpr qint64 kRawAtField = 20;    // PointerToRawData, in a section entry

// The texts' translation context, the same as the ELF check's.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(moduleFileCheck)
};

// A little-endian field of `size` bytes at `offset`, which the caller has checked lies in `bytes`.
std::uint64_t field(const QByteArray &bytes, qint64 offset, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(offset + i)]);
    return value;
}

}  // namespace

std::optional<QString> peDamage(const QByteArray &start, qint64 size)
{
    if (size >= 2 && !start.startsWith("MZ"))
        return Texts::tr("it is not a PE file");
    // Fewer bytes read than the DOS header holds: the file is that short, or was cut between its
    // size and its read.
    if (size < kDosHeaderSize || start.size() < kDosHeaderSize)
        return Texts::tr("the file ends at byte %1, inside its DOS header").arg(std::min<qint64>(size, start.size()));
    const auto peAt = static_cast<qint64>(field(start, kPeOffsetField, 4));
    const qint64 coffAt = peAt + kSignatureSize;
    const qint64 optionalAt = coffAt + kCoffHeaderSize;
    if (optionalAt > size)
        return Texts::tr("the file ends at byte %1, inside its PE header").arg(size);
    if (optionalAt > start.size())
        return Texts::tr("its PE header lies past the first 64 KiB");
    if (start.mid(static_cast<qsizetype>(peAt), kSignatureSize) != QByteArray("PE\0\0", kSignatureSize))
        return Texts::tr("it is not a PE file");
    const auto sections = static_cast<qint64>(field(start, coffAt + kSectionCountField, 2));
    if (sections == 0)
        return Texts::tr("its PE header lists no sections");
    const qint64 tableAt = optionalAt + static_cast<qint64>(field(start, coffAt + kOptionalHeaderSizeField, 2));
    const qint64 tableEnd = tableAt + sections * kSectionEntrySize;
    if (tableEnd > size)
        return Texts::tr("the file ends at byte %1, inside its section table").arg(size);
    if (tableEnd > start.size())
        return Texts::tr("its section table lies past the first 64 KiB");
    for (qint64 entry = tableAt; entry < tableEnd; entry += kSectionEntrySize) {
        const auto rawSize = static_cast<qint64>(field(start, entry + kRawSizeField, 4));
        const auto rawAt = static_cast<qint64>(field(start, entry + kRawAtField, 4));
        // A section without raw data (uninitialised data) takes nothing from the file.
        if (rawSize != 0 && rawAt + rawSize > size)
            return Texts::tr("the file ends at byte %1, inside a section that ends at byte %2")
                .arg(size)
                .arg(rawAt + rawSize);
    }
    return std::nullopt;
}

}  // namespace moduleFileCheck

#include "platform/module_file_check.h"

#include "platform/pe_file_check.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>

namespace moduleFileCheck {
namespace {

constexpr std::uint32_t kLoadSegment = 1;  // PT_LOAD
// How much of a module file is read for its headers.
constexpr qint64 kHeadersRead = 64 * 1024;

// The texts' translation context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(moduleFileCheck)
};

// The fields of an ELF file as its class (32 or 64 bits) and byte order give them.
class ElfReader {
public:
    ElfReader(const QByteArray &bytes, bool wide, bool bigEndian) : bytes_(bytes), wide_(wide), big_(bigEndian) {}

    std::uint64_t unsignedAt(qint64 offset, int size) const
    {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte =
                static_cast<std::uint8_t>(bytes_[static_cast<qsizetype>(offset + (big_ ? i : size - 1 - i))]);
            value = (value << 8) | byte;
        }
        return value;
    }
    // An address-sized field (e_phoff, p_offset, p_filesz).
    std::uint64_t wordAt(qint64 offset) const { return unsignedAt(offset, wide_ ? 8 : 4); }

private:
    const QByteArray &bytes_;
    bool wide_;
    bool big_;
};

#ifndef Q_OS_WIN
// Why an ELF file of `size` bytes, whose first bytes are `start`, cannot be loaded safely.
std::optional<QString> elfDamage(const QByteArray &start, qint64 size)
{
    if (start.size() < 16 || !start.startsWith("\x7f"
                                               "ELF"))
        return Texts::tr("it is not an ELF file");
    const bool wide = start[4] == 2;
    const bool bigEndian = start[5] == 2;
    const qint64 headerSize = wide ? 64 : 52;
    // Fewer bytes read than the header holds: the file is that short, or was cut between its size
    // and its read.
    if (size < headerSize || start.size() < headerSize)
        return Texts::tr("the file ends at byte %1, inside its ELF header").arg(std::min<qint64>(size, start.size()));
    const ElfReader elf(start, wide, bigEndian);
    const std::uint64_t tableOffset = elf.wordAt(wide ? 32 : 28);
    const auto entrySize = static_cast<qint64>(elf.unsignedAt(wide ? 54 : 42, 2));
    const auto entries = static_cast<qint64>(elf.unsignedAt(wide ? 56 : 44, 2));
    const qint64 minimumEntry = wide ? 56 : 32;
    if (entries == 0 || entrySize < minimumEntry)
        return Texts::tr("its ELF header lists no program headers");
    const std::uint64_t tableEnd = tableOffset + static_cast<std::uint64_t>(entries * entrySize);
    if (tableOffset > static_cast<std::uint64_t>(size) || tableEnd > static_cast<std::uint64_t>(size))
        return Texts::tr("the file ends at byte %1, inside its program headers").arg(size);
    if (tableEnd > static_cast<std::uint64_t>(start.size()))
        return Texts::tr("its program headers lie past the first 64 KiB");
    for (qint64 i = 0; i < entries; ++i) {
        const auto entry = static_cast<qint64>(tableOffset) + i * entrySize;
        if (elf.unsignedAt(entry, 4) != kLoadSegment)
            continue;
        const std::uint64_t offset = elf.wordAt(entry + (wide ? 8 : 4));
        const std::uint64_t fileSize = elf.wordAt(entry + (wide ? 32 : 16));
        if (offset > static_cast<std::uint64_t>(size) || fileSize > static_cast<std::uint64_t>(size) - offset)
            return Texts::tr("the file ends at byte %1, inside a loadable segment that ends at byte %2")
                .arg(size)
                .arg(offset + fileSize);
    }
    return std::nullopt;
}
#endif

}  // namespace

QString fileFor(const QString &name)
{
    const QFileInfo given(name);
    if (given.isFile())
        return given.filePath();
    const QString folder = given.path() + QLatin1Char('/');
    const QString base = given.fileName();
    for (const QString &candidate : {QStringLiteral("lib%1.so").arg(base), QStringLiteral("%1.so").arg(base),
                                     QStringLiteral("lib%1.dylib").arg(base), QStringLiteral("%1.dylib").arg(base),
                                     QStringLiteral("%1.dll").arg(base)})
        if (QFileInfo(folder + candidate).isFile())
            return folder + candidate;
    return {};
}

std::optional<QString> damage(const QString &path)
{
#if defined(Q_OS_WIN) || (defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN))
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Texts::tr("it cannot be read (%1)").arg(file.errorString());
    const qint64 size = file.size();
    // The headers are at the file's start; reading them all costs a few kilobytes at most.
    const QByteArray start = file.read(qMin<qint64>(size, kHeadersRead));
#ifdef Q_OS_WIN
    return peDamage(start, size);
#else
    return elfDamage(start, size);
#endif
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

}  // namespace moduleFileCheck

// The records module's file check on Windows, on a PE image made here and cut or altered case by
// case, and on a DLL of the mingw-w64 runtime where the build machine has one: a whole image
// passes; a cut one is named by where it ends.
#include "platform/pe_file_check.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using moduleFileCheck::peDamage;

void put(QByteArray &image, qsizetype at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        image[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A 64-bit DLL's layout: the DOS header, the PE signature at 0x80, the COFF header, a PE32+
// optional header and three sections: .text at 512 and .data at 1024 (512 bytes each), .bss with
// no raw data. 1536 bytes.
struct Image {
    static constexpr qsizetype kPeAt = 0x80;
    static constexpr qsizetype kCoffAt = kPeAt + 4;
    static constexpr qsizetype kTableAt = kCoffAt + 20 + 240;
    QByteArray bytes = QByteArray(1536, '\0');

    Image()
    {
        bytes.replace(0, 2, "MZ");
        put(bytes, 0x3c, kPeAt, 4);
        bytes.replace(kPeAt, 4, QByteArray("PE\0\0", 4));
        put(bytes, kCoffAt, 0x8664, 2);  // x86-64
        put(bytes, kCoffAt + 2, 3, 2);   // sections
        put(bytes, kCoffAt + 16, 240, 2);
        put(bytes, kCoffAt + 20, 0x20b, 2);  // PE32+
        section(0, ".text", 512, 512);
        section(1, ".data", 1024, 512);
        section(2, ".bss", 0, 0);
    }
    void section(int index, const char *name, std::uint32_t rawAt, std::uint32_t rawSize)
    {
        const qsizetype entry = kTableAt + 40 * index;
        bytes.replace(entry, static_cast<qsizetype>(std::char_traits<char>::length(name)), name);
        put(bytes, entry + 16, rawSize, 4);
        put(bytes, entry + 20, rawAt, 4);
    }
};

std::string damageText(const QByteArray &start, qint64 size)
{
    const std::optional<QString> damage = peDamage(start, size);
    return damage ? damage->toStdString() : "";
}

TEST(PeFileCheck, AWholeImagePassesAndACutOrAlteredOneIsNamed)
{
    struct Case {
        const char *name;
        std::function<void(Image &)> alter;
        qint64 cutTo;  // -1: the whole image
        const char *damage;
    };
    const Case cases[] = {
        {"the whole image", [](Image &) {}, -1, ""},
        {"a section without raw data far off", [](Image &image) { image.section(2, ".bss", 0xfffff000, 0); }, -1, ""},
        {"one byte", [](Image &) {}, 1, "the file ends at byte 1, inside its DOS header"},
        {"cut in the DOS header", [](Image &) {}, 40, "the file ends at byte 40, inside its DOS header"},
        {"cut in the COFF header", [](Image &) {}, 140, "the file ends at byte 140, inside its PE header"},
        {"cut in the section table", [](Image &) {}, 300, "the file ends at byte 300, inside its section table"},
        {"cut in .data", [](Image &) {}, 1100, "the file ends at byte 1100, inside a section that ends at byte 1536"},
        {"one byte short", [](Image &) {}, 1535, "the file ends at byte 1535, inside a section that ends at byte 1536"},
        {"cut in .text", [](Image &) {}, 600, "the file ends at byte 600, inside a section that ends at byte 1024"},
        {"a section past the end", [](Image &image) { image.section(1, ".data", 1024, 4096); }, -1,
         "the file ends at byte 1536, inside a section that ends at byte 5120"},
        {"an ELF file",
         [](Image &image) {
             image.bytes.replace(0, 4,
                                 "\x7f"
                                 "ELF");
         },
         -1, "it is not a PE file"},
        {"another signature", [](Image &image) { image.bytes[Image::kPeAt + 3] = 1; }, -1, "it is not a PE file"},
        {"e_lfanew past the end", [](Image &image) { put(image.bytes, 0x3c, 5000, 4); }, -1,
         "the file ends at byte 1536, inside its PE header"},
        {"no sections", [](Image &image) { put(image.bytes, Image::kCoffAt + 2, 0, 2); }, -1,
         "its PE header lists no sections"},
        {"an optional header past the end", [](Image &image) { put(image.bytes, Image::kCoffAt + 16, 0xffff, 2); }, -1,
         "the file ends at byte 1536, inside its section table"},
    };
    for (const Case &c : cases) {
        Image image;
        c.alter(image);
        const QByteArray bytes = c.cutTo < 0 ? image.bytes : image.bytes.left(c.cutTo);
        EXPECT_EQ(damageText(bytes, bytes.size()), c.damage) << c.name;
    }
}

// A file cut between its size and the read of its first bytes ends where the read ended.
TEST(PeFileCheck, AReadShorterThanTheFileIsWhereItEnds)
{
    Image image;
    EXPECT_EQ(damageText(image.bytes.left(40), image.bytes.size()), "the file ends at byte 40, inside its DOS header");
}

// The headers are read from the file's first 64 KiB: headers that lie further in are named so.
TEST(PeFileCheck, HeadersPastTheBytesReadAreNamed)
{
    constexpr qint64 kRead = 64 * 1024;
    Image far;
    far.bytes.resize(70000);
    put(far.bytes, 0x3c, 66000, 4);
    EXPECT_EQ(damageText(far.bytes.left(kRead), far.bytes.size()), "its PE header lies past the first 64 KiB");

    Image wide;
    wide.bytes.resize(70000);
    put(wide.bytes, Image::kCoffAt + 16, 0xffff, 2);
    EXPECT_EQ(damageText(wide.bytes.left(kRead), wide.bytes.size()), "its section table lies past the first 64 KiB");
}

// A DLL that mingw-w64 built: the check reads its real headers; cut, it is named damaged.
TEST(PeFileCheck, ARealDllPassesWholeAndFailsCut)
{
#ifndef EVALAPP_TEST_DLL
    GTEST_SKIP() << "no mingw-w64 runtime DLL on this machine";
#else
    QFile file(QStringLiteral(EVALAPP_TEST_DLL));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << EVALAPP_TEST_DLL;
    const QByteArray whole = file.readAll();
    ASSERT_GT(whole.size(), 4096);
    EXPECT_EQ(damageText(whole.left(64 * 1024), whole.size()), "");
    const qint64 half = whole.size() / 2;
    EXPECT_EQ(damageText(whole.left(half), half)
                  .rfind("the file ends at byte " + std::to_string(half) + ", inside a section that ends at byte ", 0),
              0u)
        << damageText(whole.left(half), half);
    EXPECT_EQ(damageText(whole.left(100), 100), "the file ends at byte 100, inside its PE header");
#endif
}

}  // namespace

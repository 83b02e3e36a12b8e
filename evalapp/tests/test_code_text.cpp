/*
 * Tables of inputs and expected results for the codeText functions, which turn codes into
 * hexadecimal text, read hexadecimal and decimal text back, filter single keys, round, and clamp a
 * text to a code range. The readers are lenient: they take what they can from the front of a text
 * and give 0 when nothing is usable, while numberIsNotValid judges the whole text. clampedCode and
 * boxCode end that path with a code from 0 to a given top, and they differ in how they treat wide
 * hexadecimal texts. Each table reports the failing input, so a new case needs only a new row.
 */
#include "text/code_text.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace codeText;

constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();

struct HexCodeCase {
    int16_t value;
    uint8_t width;
    const char *text;
};

// Values above the top of the width are capped: 300 gives "FF" at 8 bits, 1024 gives "3FF" at 10.
// Negative values are not capped but show their 16-bit pattern behind the padding zeros, one at 8
// bits and two at 10, so -1 becomes "0FFFF" or "00FFFF". A width other than 8 or 10 gives an empty
// text.
TEST(FormatHexCode, WidthsAndCaps)
{
    const std::vector<HexCodeCase> cases = {
        {10, 8, "0A"},          {171, 8, "AB"},    {300, 8, "FF"},     {256, 8, "FF"},     {255, 8, "FF"},
        {0, 8, "00"},           {15, 8, "0F"},     {16, 8, "10"},      {-1, 8, "0FFFF"},   {5, 10, "005"},
        {15, 10, "00F"},        {16, 10, "010"},   {128, 10, "080"},   {255, 10, "0FF"},   {256, 10, "100"},
        {1023, 10, "3FF"},      {1024, 10, "3FF"}, {32767, 10, "3FF"}, {-1, 10, "00FFFF"}, {-11, 10, "00FFF5"},
        {-32768, 10, "008000"}, {0, 9, ""},        {0, 0, ""},         {200, 16, ""},      {5, 255, ""},
    };
    for (const HexCodeCase &c : cases) {
        EXPECT_EQ(formatHexCode(c.value, c.width), QString::fromLatin1(c.text))
            << "value " << c.value << " width " << int(c.width);
    }
}

TEST(FormatHexCode, ReadsBackAtFixedLength)
{
    for (int16_t v = 0; v <= 255; ++v) {
        const QString text = formatHexCode(v, 8);
        EXPECT_EQ(text.size(), 2) << v;
        EXPECT_EQ(readHex(text), v);
    }
    for (int16_t v = 0; v <= 1023; ++v) {
        const QString text = formatHexCode(v, 10);
        EXPECT_EQ(text.size(), 3) << v;
        EXPECT_EQ(readHex(text), v);
    }
    // A negative value gives a longer text whose reading is negative again.
    EXPECT_LT(readHex(formatHexCode(-1, 10)), 0);
    EXPECT_LT(readHex(formatHexCode(-16, 8)), 0);
}

// Up to four significant digits are read as a signed 16-bit number, so "8000" is -32768, while
// "10000" already has five and is 65536. With eight digits the sign comes from bit 31. Whitespace
// is skipped even between digits, and the first other character ends the reading: "1AZ9" gives 26,
// "G1" gives 0.
TEST(ReadHex, Table)
{
    const std::vector<std::pair<const char *, int32_t>> cases = {
        {"", 0},
        {"1a", 26},
        {"7FFF", 32767},
        {"8000", -32768},
        {"0FF", 255},
        {"3FF", 1023},
        {"G1", 0},
        {"00FFFF", -1},
        {"FFFF", -1},
        {"10000", 65536},
        {"ABC", 2748},
        {"7FFFFFFF", int32Max},
        {"80000000", int32Min},
        {"FFFFFFFF", -1},
        {"000000000000FF", 255},  // leading zeros are not significant digits
        {" 1 A", 26},
        {"\t1\nA", 26},
        {"1AZ9", 26},
        {"&H10", 0},
        {"-1", 0},
        // More than eight significant digits do not fit in 32 bits: the largest reading.
        {"123456789", int32Max},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", int32Max},
        {"100000001", int32Max},
    };
    for (const auto &[text, value] : cases) {
        EXPECT_EQ(readHex(QString::fromLatin1(text)), value) << '"' << text << '"';
    }
}

// The longest usable front part counts, with whitespace dropped anywhere: "12\t3" is 123. D serves
// as an exponent letter like E, and an exponent without digits is ignored, so "1e+" is 1. A comma
// ends the number: "1,5" is 1.
TEST(ReadDecimal, Table)
{
    const std::vector<std::pair<const char *, double>> cases = {
        {"", 0.0},      {"255", 255.0}, {"12x", 12.0},   {"1 2", 12.0},  {"12\t3", 123.0}, {"1e2", 100.0},
        {"1D2", 100.0}, {"1d-2", 0.01}, {"1E+2", 100.0}, {"-1", -1.0},   {"- 1", -1.0},    {"+5", 5.0},
        {".5", 0.5},    {"5.", 5.0},    {"-.25", -0.25}, {"1.5.5", 1.5}, {"1e", 1.0},      {"1e+", 1.0},
        {"1ex", 1.0},   {"abc", 0.0},   {"--1", 0.0},    {".", 0.0},     {"e5", 0.0},      {"0x10", 0.0},
        {"1,5", 1.0},   {"1.e1", 10.0}, {"1e-999", 0.0},
    };
    for (const auto &[text, value] : cases) {
        EXPECT_DOUBLE_EQ(readDecimal(QString::fromLatin1(text)), value) << '"' << text << '"';
    }
}

TEST(ReadDecimal, OverflowAndNegativeZero)
{
    EXPECT_EQ(readDecimal(QStringLiteral("1e999")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readDecimal(QStringLiteral("-1e999")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(readDecimal(QStringLiteral("1e99999999999999999999")), std::numeric_limits<double>::infinity());
    // The sign bit is checked because -0.0 compares equal to 0.0, so an equality test would not
    // notice a negative zero.
    EXPECT_FALSE(std::signbit(readDecimal(QStringLiteral("-0"))));
}

// Stricter than readDecimal: "12x" reads as 12 and "1 2" as 12, yet both are invalid here.
// Whitespace is accepted only around the number. A value too large for a double is invalid, but
// one too small, such as "1e-999", is valid.
TEST(NumberIsNotValid, WholeTextNumbers)
{
    for (const char *text :
         {"0", "255", " 12 ", "-1", "+1.5", ".5", "5.", "1e2", "1D-2", "1E+2", " \t7\n", "1e-999", "4.9259"}) {
        EXPECT_FALSE(numberIsNotValid(QString::fromLatin1(text))) << '"' << text << '"';
    }
    for (const char *text : {"", " ", "-", "+", ".", "-.", "1e", "1e+", "12x", "1 2", "1,5", "&H10", "1e999", "- 1",
                             "0x1", "e5", "1.2.3", "abc", "8V"}) {
        EXPECT_TRUE(numberIsNotValid(QString::fromLatin1(text))) << '"' << text << '"';
    }
}

TEST(NumberIsNotValid, PointWhateverTheLocale)
{
    // A default-constructed QLocale takes the current default, so this copy must be made before
    // setDefault changes it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FALSE(numberIsNotValid(QStringLiteral("2.5")));
    EXPECT_TRUE(numberIsNotValid(QStringLiteral("2,5")));
    EXPECT_DOUBLE_EQ(readDecimal(QStringLiteral("2.5")), 2.5);
    // The default locale is shared by the whole process; without this, later tests would run under
    // the German one. The checks above are EXPECT, not ASSERT, so a failure still reaches this
    // line.
    QLocale::setDefault(saved);
}

// A key code before and after a filter; 0 as the result means the key is refused.
struct KeyCase {
    int16_t in;
    int16_t out;
};

// Carriage return (13) and backspace (8) pass unchanged, and a to f become capitals. The refused
// '/', ':', '@' and 'G' sit directly beside the accepted ranges in ASCII and catch a bound that is
// off by one.
TEST(FilterHexKey, Table)
{
    const std::vector<KeyCase> cases = {
        {'a', 'A'}, {'f', 'F'}, {'A', 'A'}, {'F', 'F'}, {'0', '0'}, {'9', '9'}, {13, 13}, {8, 8},  {'g', 0},  {'G', 0},
        {'z', 0},   {'.', 0},   {'-', 0},   {' ', 0},   {'@', 0},   {'/', 0},   {':', 0}, {27, 0}, {0xE4, 0}, {-1, 0},
    };
    for (const KeyCase &c : cases) {
        // The filter rewrites its argument in place, so it gets a copy and the table row stays
        // intact.
        int16_t key = c.in;
        filterHexKey(key);
        EXPECT_EQ(key, c.out) << "key " << c.in;
    }
}

// Only digits and the two control keys pass: point and minus are refused here although readDecimal
// understands them.
TEST(FilterDecimalKey, Table)
{
    const std::vector<KeyCase> cases = {
        {'0', '0'}, {'9', '9'}, {13, 13}, {8, 8},   {'a', 0}, {'A', 0}, {'.', 0},
        {'-', 0},   {' ', 0},   {'/', 0}, {':', 0}, {27, 0},  {-1, 0},
    };
    for (const KeyCase &c : cases) {
        int16_t key = c.in;
        filterDecimalKey(key);
        EXPECT_EQ(key, c.out) << "key " << c.in;
    }
}

// Ties go to the even neighbour: 127.5 and 128.5 both give 128. Results outside 32 bits stop at
// the nearest limit, and NaN gives 0.
TEST(Rounding, HalfEvenAndSaturation)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, int32_t>> cases = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.5001, -3},
        {127.5, 128},
        {128.5, 128},
        {1e300, int32Max},
        {-1e300, int32Min},
        {inf, int32Max},
        {-inf, int32Min},
        {2147483647.4, int32Max},
        {2147483646.5, 2147483646},
        {-2147483648.6, int32Min},
        {std::nan(""), 0},
    };
    for (const auto &[value, rounded] : cases) {
        EXPECT_EQ(roundHalfEven(value), rounded) << value;
    }
}

TEST(Rounding, IntegerPartCutsTowardZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, int32_t>> cases = {
        {2.9, 2}, {-2.9, -2}, {0.99, 0}, {127.5, 127}, {1e300, int32Max}, {-inf, int32Min}, {std::nan(""), 0},
    };
    for (const auto &[value, cut] : cases) {
        EXPECT_EQ(integerPart(value), cut) << value;
    }
}

// One row for clampedCode or boxCode: hex selects how the text is read, and code is the result
// expected within 0 to maxCode.
struct ClampCase {
    const char *text;
    bool hex;
    int maxCode;
    int code;
};

// The text is read first, then limited: "ABC" is 2748 and gives 255, while "00FFFF" reads as -1
// and gives 0. Decimal fractions are rounded half to even. With a negative top such as -5 the
// result is still 0, so the lower end wins.
TEST(ClampedCode, UnrepairedTextsGiveTheNearestEnd)
{
    const std::vector<ClampCase> cases = {
        {"300", false, 255, 255},      {"ABC", true, 255, 255},    {"00FFFF", true, 255, 0},
        {"-1", false, 255, 0},         {"7F", true, 127, 127},     {"80", true, 127, 127},
        {"FF", true, 255, 255},        {"127.5", false, 255, 128}, {"128.5", false, 255, 128},
        {"12x", false, 255, 12},       {"", true, 255, 0},         {"", false, 255, 0},
        {"123456789", true, 255, 255}, {"1e999", false, 255, 255}, {"-1e999", false, 255, 0},
        {"10000", true, 255, 255},     {"FF", true, -5, 0},
    };
    for (const ClampCase &c : cases) {
        EXPECT_EQ(clampedCode(QString::fromLatin1(c.text), c.hex, c.maxCode), c.code)
            << '"' << c.text << "\" hex " << c.hex << " max " << c.maxCode;
    }
}

// A code box's hexadecimal text is a number without sign: any text above the top code gives the
// top code, whatever its width; decimal texts as clampedCode.
TEST(BoxCode, HexTextsAboveTheTopGiveTheTopWhateverTheirWidth)
{
    const std::vector<ClampCase> cases = {
        {"7FFF", true, 255, 255},      {"8000", true, 255, 255},   {"ABCD", true, 255, 255},
        {"FFFF", true, 255, 255},      {"00FFFF", true, 255, 255}, {"FFFFFFFF", true, 255, 255},
        {"123456789", true, 255, 255}, {"8000", true, 127, 127},   {"FFFF", true, 127, 127},
        {"7E", true, 127, 126},        {"0", true, 255, 0},        {"", true, 255, 0},
        {"300", false, 255, 255},      {"-1", false, 255, 0},      {"127.5", false, 255, 128},
    };
    for (const ClampCase &c : cases) {
        EXPECT_EQ(boxCode(QString::fromLatin1(c.text), c.hex, c.maxCode), c.code)
            << '"' << c.text << "\" hex " << c.hex << " max " << c.maxCode;
    }
    // Here four digits carry no sign, so "8000" is 32768 rather than the -32768 of readHex.
    // "FFFFFFFF" does not fit a signed 32-bit result and stops at its maximum.
    EXPECT_EQ(readHexMagnitude(QStringLiteral("8000")), 32768);
    EXPECT_EQ(readHexMagnitude(QStringLiteral(" 00FF FF")), 65535);
    EXPECT_EQ(readHexMagnitude(QStringLiteral("FFFFFFFF")), std::numeric_limits<int32_t>::max());
}

}  // namespace

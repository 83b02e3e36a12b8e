// The firmware version box and the system clock frequency against the simulated board.
#include <cstdlib>
#include <string>

#include "env_var.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

// glibc's newlocale() loses the search path it builds from LOCPATH (28 bytes and more per call,
// even when the locale is freed again); only the test below sets LOCPATH. Read by LeakSanitizer
// in sanitizer builds, unused otherwise.
extern "C" const char *__lsan_default_suppressions()
{
    // A suppression matches when its pattern occurs in a frame of the leak's allocation stack, so
    // leaks that do not pass through this function are still reported. Each entry ends with a
    // newline.
    return "leak:__argz_add_sep\n";
}

namespace {

// Passed by address, as the exports take their arguments; it matches index 0 in the pelkSim_
// calls.
const std::int16_t kBoard = 0;
// The box for a failed exchange, whether the request could not be sent or no reply came.
const std::string kCheckStatus = "Please check USB connection.\r\ncheckStatus";

// Dates in the C locale's language, whatever the machine's environment says.
class Version : public SimBoards {
protected:
    // LC_ALL takes precedence over LC_TIME, and LC_TIME over LANG. A value left in LC_ALL would
    // defeat the tests below that set LC_TIME.
    EnvVar lcAll{"LC_ALL", nullptr};
    EnvVar lcTime{"LC_TIME", nullptr};
    EnvVar lang{"LANG", "C"};
};

TEST_F(Version, BoxShowsVersionAndDateWithAnEnglishMonth)
{
    connectTo(1);
    // After the board index come major, minor, year, month and day; the box puts them in the same
    // order, with the month as a name.
    pelkSim_setVersion(0, 1, 5, 2026, 3, 15);
    pelkHID_showVersion(&kBoard);
    // Fatal, because the next lines index shown[0].
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Firmware Version 1.5 - 2026/March/15");
    EXPECT_EQ(boxes.shown[0].buttons, PELKHID_BUTTONS_OK);
    // Comparing the whole list also proves that one showVersion call sends exactly one request.
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf({1, 0, 1})});
}

struct VersionCase {
    const char *name;
    std::uint8_t major, minor;
    std::uint16_t year;
    std::uint8_t month, day;
    const char *text;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.name; }
};

// Takes the locale settings from Version and the case from the parameter, so the English month
// names hold for each case.
class VersionText : public Version, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionText, Box)
{
    const VersionCase &c = GetParam();
    connectTo(1);
    pelkSim_setVersion(0, c.major, c.minor, c.year, c.month, c.day);
    pelkHID_showVersion(&kBoard);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.text});
}

// The cases sit on the edges of what counts as a date: months 1 and 12 are named while 0 and 13
// are not, and year 32767 is shown while 0x8000 (32768) is not. A bad date replaces only the date
// part; the version number stays. The names become test name suffixes, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionText,
    ::testing::Values(VersionCase{"january", 12, 0, 1999, 1, 1, "Firmware Version 12.0 - 1999/January/1"},
                      VersionCase{"december", 255, 255, 32767, 12, 31, "Firmware Version 255.255 - 32767/December/31"},
                      VersionCase{"month_0", 1, 5, 2026, 0, 15, "Firmware Version 1.5 - date unknown"},
                      VersionCase{"month_13", 1, 5, 2026, 13, 15, "Firmware Version 1.5 - date unknown"},
                      VersionCase{"year_beyond_16_bits", 1, 5, 0x8000, 3, 15, "Firmware Version 1.5 - date unknown"}),
    [](const ::testing::TestParamInfo<VersionCase> &info) { return std::string(info.param.name); });

TEST_F(Version, NoReplyShowsCheckStatusThenAnUnknownVersion)
{
    connectTo(1);
    pelkSim_setSilent(0, 1);
    pelkHID_showVersion(&kBoard);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kCheckStatus, "Firmware Version unknown"}));
}

// Here the write itself fails, where the test above loses the reply; both must end in the same two
// boxes, in the same order.
TEST_F(Version, UnsentRequestShowsCheckStatusThenAnUnknownVersion)
{
    connectTo(1);
    pelkSim_setWriteFails(0, 1);
    pelkHID_showVersion(&kBoard);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kCheckStatus, "Firmware Version unknown"}));
}

// A Latin-1 locale built for the test: the month's name reaches the box as UTF-8. The locale is
// built into a folder of this process alone: localedef rewrites the files of a locale in place, so
// a folder shared with another test process (another build's run, a repeat under ctest -j) hands
// newlocale() files that are being written, which it refuses (the month comes out English) or
// maps while they are cut short (the process dies).
TEST_F(Version, MonthInTheUsersLanguageAsUtf8)
{
#if defined(_WIN32)
    GTEST_SKIP() << "localedef is a POSIX tool";
#else
    std::string dir = ::testing::TempDir() + "pelkhid_locales_XXXXXX";
    if (mkdtemp(dir.data()) == nullptr)
        GTEST_SKIP() << "no folder for the locale";
    const std::string command = "localedef -i de_DE -f ISO-8859-1 '" + dir + "/de_DE.ISO-8859-1' >/dev/null 2>&1";
    const bool built = std::system(command.c_str()) == 0;
    const std::string removal = "rm -rf '" + dir + "'";
    struct Removal {
        const std::string &command;
        ~Removal() { (void)std::system(command.c_str()); }
    } removeFolder{removal};
    if (!built)
        GTEST_SKIP() << "localedef cannot build de_DE here";
    EnvVar locpath("LOCPATH", dir.c_str());
    EnvVar time("LC_TIME", "de_DE.ISO-8859-1");
    connectTo(1);
    pelkSim_setVersion(0, 1, 5, 2026, 3, 15);
    pelkHID_showVersion(&kBoard);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Firmware Version 1.5 - 2026/M\xC3\xA4rz/15"});
#endif
}

TEST_F(Version, UninstalledLocaleFallsBackToEnglish)
{
    // LC_TIME outranks the fixture's LANG, so this name is the one looked up, and the fallback has
    // to come from the library.
    EnvVar time("LC_TIME", "xx_YY.UTF-8");
    connectTo(1);
    pelkSim_setVersion(0, 1, 5, 2026, 5, 2);
    pelkHID_showVersion(&kBoard);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Firmware Version 1.5 - 2026/May/2"});
}

using Clock = SimBoards;

TEST_F(Clock, SystemClockFromReplyByte2)
{
    connectTo(1);
    pelkHID_Tagged board{};
    board.type = PELKHID_TAG_I16;
    board.value = 0;
    // The result is in kHz, so 12 MHz reads as 12000.
    EXPECT_EQ(pelkHID_getSystemClockFrequency(&board), 12000);  // the simulated board runs at 12 MHz
    // Byte 2 holds 32, giving 32 * 1000 = 32000. The 0xFF after it shows that the next byte is not
    // taken as part of the value.
    pelkSim_overrideNextReply(0, reportOf({1, 0, 32, 0xFF}).data());
    EXPECT_EQ(pelkHID_getSystemClockFrequency(&board), 32000);
    // 33 is one above the value just accepted and gives 0, the same result as a failed exchange.
    pelkSim_overrideNextReply(0, reportOf({1, 0, 33}).data());
    EXPECT_EQ(pelkHID_getSystemClockFrequency(&board), 0);
    // Checked before the write failure is switched on, so the list holds just the three answered
    // requests.
    EXPECT_EQ(requestsOf(0), std::vector<Report64>(3, reportOf({1, 8, 1})));
    pelkSim_setWriteFails(0, 1);
    EXPECT_EQ(pelkHID_getSystemClockFrequency(&board), 0);
    // One box in total: the failed write shows it, while the reply of 33 gave 0 without any.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kCheckStatus});
}

}  // namespace

namespace {

TEST_F(SimBoards, InformationExportsGiveVersionPathAndLibraryVersionWithoutABox)
{
    connectTo(2);
    pelkSim_setVersion(1, 2, 7, 2025, 11, 30);
    pelkHID_FirmwareVersion version{};
    // The second of two boards, so an export that ignored the number and used board 0 would fail
    // the checks.
    const std::int16_t second = 1;
    EXPECT_EQ(pelkHID_getFirmwareVersion(&second, &version), 0);
    EXPECT_EQ(version.major, 2);
    EXPECT_EQ(version.minor, 7);
    EXPECT_EQ(version.year, 2025);
    EXPECT_EQ(version.month, 11);
    EXPECT_EQ(version.day, 30);
    EXPECT_EQ(requestsOf(1), std::vector<Report64>{reportOf({1, 0, 1})});

    // Filled with seven letters, so a path that is not written or not terminated would show up in
    // the comparison.
    char path[8] = "xxxxxxx";
    const std::int32_t size = sizeof path;
    // The return value is the full path length, even when the buffer takes less; a caller can use
    // it to size a second call.
    const std::int32_t length = pelkHID_getDevicePath(&second, path, &size);
    ASSERT_GT(length, 0);
    // A path longer than the buffer is cut and still terminated.
    EXPECT_EQ(std::string(path), std::string(path).substr(0, static_cast<std::size_t>(std::min(length, size - 1))));
    // One byte more than the length, for the terminator.
    std::string full(static_cast<std::size_t>(length) + 1, '\0');
    const std::int32_t fullSize = length + 1;
    EXPECT_EQ(pelkHID_getDevicePath(&second, full.data(), &fullSize), length);
    // The cut path must be a prefix of the full one: with 8 bytes and a path of 20 characters, the
    // first 7.
    EXPECT_EQ(full.substr(0, static_cast<std::size_t>(std::min<std::int32_t>(length, size - 1))), std::string(path));
    EXPECT_TRUE(boxes.shown.empty());

    EXPECT_STREQ(pelkHID_getLibraryVersion(), PELKHID_VERSION_STRING);
}

TEST_F(SimBoards, InformationExportsRefuseUnknownBoards)
{
    connectTo(1);
    // Only board 0 is connected, so 3 names no board.
    const std::int16_t missing = 3;
    char path[16] = "unchanged";
    const std::int32_t size = sizeof path;
    EXPECT_EQ(pelkHID_getDevicePath(&missing, path, &size), -1);
    EXPECT_STREQ(path, "unchanged");
    const std::int32_t none = 0;
    const std::int16_t first = 0;
    EXPECT_EQ(pelkHID_getDevicePath(&first, path, &none), -1);
    EXPECT_EQ(pelkHID_getDevicePath(&first, nullptr, &size), -1);
    // Filled with nines so that the check below can tell that a refused call leaves the structure
    // alone.
    pelkHID_FirmwareVersion version{9, 9, 9, 9, 9};
    EXPECT_EQ(pelkHID_getFirmwareVersion(&missing, &version), 1);
    EXPECT_EQ(version.major, 9);
    // The three refused path calls add no box; only the version call for board 3 does. The list is
    // compared before the null-pointer call at the end, whose boxes are not checked.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Invalid HID Number: 3"});
    EXPECT_TRUE(requestsOf(0).empty());
    EXPECT_EQ(pelkHID_getFirmwareVersion(&first, nullptr), 1);
}

}  // namespace

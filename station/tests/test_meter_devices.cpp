// Meters on device nodes. A usbtmc:// or serial:// path that is no character device (a database
// file, a pipe, a folder, a link to a file) is refused before a byte is written, and the file is
// left as it was. A serial meter through a pseudo-terminal: each line setting reaches the line
// (where a terminal pair keeps it; it keeps no data bits or parity, so those are refused when read
// back), lines end with the chosen line end both ways, the line is held alone, and a reply after
// the time-out is dropped before the next query.
#include "pty_meter.h"
#include "station/meter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using stationtest::PtyMeter;
namespace fs = std::filesystem;

constexpr auto kShortTimeout = 300ms;

// A folder of the test's own, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "station-meter-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

std::string contentsOf(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first bytes of an SQLite database, as a records file holds them.
std::string sqliteHeader()
{
    std::string header("SQLite format 3\0", 16);
    header += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
    header += std::string(76, '\0');
    return header;
}

struct NotADevice {
    const char *name;
    std::function<fs::path(const fs::path &folder)> make;
    const char *reason;  // a part of it
};

TEST(MeterDevice, PathsThatAreNoCharacterDeviceAreRefusedAndLeftAsTheyWere)
{
    const std::string header = sqliteHeader();
    const std::vector<NotADevice> cases = {
        {"database file",
         [&](const fs::path &folder) {
             std::ofstream(folder / "records.sqlite", std::ios::binary) << header;
             return folder / "records.sqlite";
         },
         "records.sqlite is not a character device: it is a regular file"},
        {"pipe",
         [](const fs::path &folder) {
             ::mkfifo((folder / "pipe").c_str(), 0600);
             return folder / "pipe";
         },
         "pipe is not a character device: it is a pipe"},
        {"folder",
         [](const fs::path &folder) {
             fs::create_directory(folder / "dir");
             return folder / "dir";
         },
         "dir is not a character device: it is a folder"},
        {"link to a database file",
         [&](const fs::path &folder) {
             std::ofstream(folder / "target.sqlite", std::ios::binary) << header;
             fs::create_symlink(folder / "target.sqlite", folder / "usbtmc0");
             return folder / "usbtmc0";
         },
         "target.sqlite) is not a character device: it is a regular file"},
    };
    for (const char *scheme : {"usbtmc://", "serial://"})
        for (const NotADevice &c : cases) {
            const ScratchFolder folder;
            const fs::path path = c.make(folder.path());
            const fs::path target = fs::is_symlink(path) ? fs::read_symlink(path) : path;
            const std::string before = fs::is_regular_file(target) ? contentsOf(target) : "";
            const auto started = std::chrono::steady_clock::now();
            const station::OpenedMeter opened = station::Meter::open(scheme + path.string(), kShortTimeout);
            EXPECT_FALSE(opened.meter) << scheme << c.name;
            EXPECT_NE(opened.error.find(c.reason), std::string::npos) << scheme << c.name << ": " << opened.error;
            EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << scheme << c.name;
            if (fs::is_regular_file(target)) {
                EXPECT_EQ(contentsOf(target), before) << scheme << c.name;
            }
        }
}

TEST(MeterDevice, LinkToACharacterDeviceIsFollowed)
{
    PtyMeter device;
    device.answer(1, "\n", [](const std::string &) { return std::string("USB,DMM-2,SN7,2.1\n"); });
    const ScratchFolder folder;
    fs::create_symlink(device.path(), folder.path() / "usbtmc0");
    const station::OpenedMeter opened = station::Meter::open("usbtmc://" + (folder.path() / "usbtmc0").string(), 2s);
    ASSERT_TRUE(opened.meter) << opened.error;
    EXPECT_EQ(opened.meter->identity(), "USB,DMM-2,SN7,2.1");
}

TEST(MeterDevice, CharacterDeviceThatIsNoTerminalIsNoSerialLine)
{
    const station::OpenedMeter opened = station::Meter::open("serial:///dev/null", kShortTimeout);
    EXPECT_FALSE(opened.meter);
    EXPECT_NE(opened.error.find("the serial line /dev/null is no terminal"), std::string::npos) << opened.error;
}

struct LineCase {
    const char *settings;  // the URL's query
    speed_t speed;         // as the near end reads it back
    bool twoStopBits;
    const char *lineEnd;   // the bytes that end each line
    const char *notTaken;  // empty when the line takes every setting, else the refused one
};

TEST(MeterSerial, SettingsReachTheLineAndLinesEndAsChosen)
{
    const LineCase cases[] = {
        {"", B9600, false, "\n", ""},
        {"baud=300&stop=2&eol=crlf", B300, true, "\r\n", ""},
        {"baud=115200&eol=cr", B115200, false, "\r", ""},
        {"baud=230400&data=8&parity=none&stop=2&eol=lf", B230400, true, "\n", ""},
        {"baud=19200&data=7", B19200, false, "\n", "the setting data"},
        {"parity=even", B9600, false, "\n", "the setting parity"},
    };
    for (const LineCase &c : cases) {
        PtyMeter device;
        const std::string end = c.lineEnd;
        device.answer(2, end, [&](const std::string &line) {
            return (line == "*IDN?" ? std::string("ACME,SER-1,SN3,0.9") : std::string("+1.5E+00")) + end;
        });
        const std::string url = "serial://" + device.path() + (*c.settings ? "?" : "") + c.settings;
        station::OpenedMeter opened = station::Meter::open(url, 2s);
        if (*c.notTaken) {
            EXPECT_FALSE(opened.meter) << url;
            EXPECT_NE(opened.error.find(c.notTaken), std::string::npos) << url << ": " << opened.error;
            continue;
        }
        ASSERT_TRUE(opened.meter) << url << ": " << opened.error;
        termios line{};
        ASSERT_EQ(::tcgetattr(device.nearEnd(), &line), 0);
        EXPECT_EQ(::cfgetospeed(&line), c.speed) << url;
        EXPECT_EQ(::cfgetispeed(&line), c.speed) << url;
        EXPECT_EQ((line.c_cflag & CSTOPB) != 0, c.twoStopBits) << url;
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO), 0u) << url;
        EXPECT_EQ(opened.meter->identity(), "ACME,SER-1,SN3,0.9") << url;
        EXPECT_EQ(opened.meter->read("MEAS:VOLT:DC?").value, 1.5) << url;
        device.wait();
        EXPECT_EQ(device.bytes(), "*IDN?" + end + "MEAS:VOLT:DC?" + end) << url;
    }
}

TEST(MeterSerial, LineIsHeldByOneMeterAtATime)
{
    PtyMeter device;
    device.answer(1, "\n", [](const std::string &) { return std::string("ACME,SER-1,SN3,0.9\n"); });
    station::OpenedMeter first = station::Meter::open("serial://" + device.path(), 2s);
    ASSERT_TRUE(first.meter) << first.error;
    const station::OpenedMeter second = station::Meter::open("serial://" + device.path(), kShortTimeout);
    EXPECT_FALSE(second.meter);
    EXPECT_NE(second.error.find("is in use by another program"), std::string::npos) << second.error;
}

// The meter answers the first reading after the time-out, before the next query is sent: the
// reply waits in the line and must be dropped, not read as the reply to the next query.
TEST(MeterSerial, ReplyAfterTheTimeOutIsNeverTakenForTheNextQuery)
{
    PtyMeter device;
    std::promise<void> lateReplySent;
    int asked = 0;
    device.answer(3, "\n", [&](const std::string &line) -> std::string {
        if (line == "*IDN?")
            return "ACME,SER-1,SN3,0.9\n";
        if (++asked > 1)
            return "2.0\n";
        std::this_thread::sleep_for(kShortTimeout + 100ms);
        if (::write(device.nearEnd(), "1.0\n", 4) != 4)
            ADD_FAILURE() << "the late reply was not written";
        lateReplySent.set_value();
        return {};
    });
    station::OpenedMeter opened = station::Meter::open("serial://" + device.path(), kShortTimeout);
    ASSERT_TRUE(opened.meter) << opened.error;
    const station::LineReply late = opened.meter->ask("MEAS:VOLT:DC?");
    EXPECT_FALSE(late.line);
    EXPECT_NE(late.error.find("no answer within 0.3 s"), std::string::npos) << late.error;
    lateReplySent.get_future().wait();
    const station::LineReply next = opened.meter->ask("MEAS:VOLT:DC?");
    ASSERT_TRUE(next.line) << next.error;
    EXPECT_EQ(*next.line, "2.0");
}

}  // namespace

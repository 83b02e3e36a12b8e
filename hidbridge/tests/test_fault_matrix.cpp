// Every export family against every fault a bench sees: the call ends, shows its box with the
// exact text, returns the documented result, and leaves a board table whose rows are all open
// boards. Each case runs twice: with scripted answers, and with the default message handler and
// no terminal (nobody to answer), which must not hang either.
#include <cstdio>
#include <functional>
#include <thread>

#include "core/board_table.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

const std::string kCheckStatus = "Please check USB connection.\r\ncheckStatus";
const std::string kWriteFile = "Please check USB connection.\r\nUSB WriteFile error.";
const std::string kReadFile = "Please check USB connection.\r\nUSB ReadFile error.";
const std::string kNotFound = "Please check USB connection.\r\ngeneric Evaluation Board not found.";
const std::string kBadAddress = "Invalid I2C address. Press Retry to return to GUI and enter valid address or Cancel.";
const std::string kInvalid0 = "Invalid HID Number: 0";
const std::string kBoard0Gone =
    "Board 0 (serial number SIM1000) is not connected any more. The transfer was not repeated.";

enum class Fault {
    UnpluggedBefore,   // the board is gone before the call
    UnpluggedBetween,  // the board goes between request and reply
    NeverAnswers,
    StaleReplies,     // two replies left over from earlier commands
    NotAcknowledged,  // the I2C address does not answer
    BadStatusByte,    // the reply's status byte is not 0
    GarbageReply,
    NewPath,          // the board is back under a new path; the user answers Retry
    ForeignSamePath,  // a foreign device now has the board's path; Retry, then Cancel
};

const char *name(Fault f)
{
    switch (f) {
    case Fault::UnpluggedBefore: return "unplugged_before";
    case Fault::UnpluggedBetween: return "unplugged_between";
    case Fault::NeverAnswers: return "never_answers";
    case Fault::StaleReplies: return "stale_replies";
    case Fault::NotAcknowledged: return "not_acknowledged";
    case Fault::BadStatusByte: return "bad_status_byte";
    case Fault::GarbageReply: return "garbage_reply";
    case Fault::NewPath: return "new_path";
    case Fault::ForeignSamePath: return "foreign_same_path";
    }
    return "?";
}

// The calls of one family. Each returns its result as an int; `good` is the result of a call
// that went through (for gets: the value the board holds).
struct Family {
    const char *name;
    std::function<int()> call;
};

int i2cWrite()
{
    const std::uint8_t address = 0x28, reg = 0, count = 2;
    pelkHID_ByteArray data{2, {0x00, 0x5A}};
    pelkHID_ByteArray registers{};
    const std::int16_t board = 0, silent = 0;
    return pelkHID_doI2CWrite(&address, &reg, &count, &data, &registers, &board, &silent);
}

int i2cReadAt(std::uint8_t address)
{
    const std::uint8_t reg = 0, count = 1;
    pelkHID_ByteArray data{};
    pelkHID_ByteArray registers{};
    const std::int16_t board = 0, silent = 0;
    const int r = pelkHID_doI2CRead(&address, &reg, &count, &data, &registers, &board, &silent);
    return r == 0 ? 0x100 + data.data[0] : r;  // a value read, or the failure result
}

int getTimerCount()
{
    const std::int16_t board = 0;
    return pelkHID_getSMBusTimerCount(&board);
}

int setGpioConfiguration()
{
    const std::uint8_t first = 1, second = 2;
    const std::int16_t flag = -1, board = 0;
    return pelkHID_setGPIOConfiguration(&first, &second, &flag, &board);
}

int spiReadBack()
{
    const std::uint8_t count = 1, extra = 0;
    pelkHID_ByteArray data{1, {0x0F}};
    const std::int16_t readBack = -1, board = 0, second = 0;
    const int r = pelkHID_doSPITransaction(&count, &data, &readBack, &board, &second, &extra);
    return r == 0 ? 0x100 + data.data[0] : r;
}

struct Case {
    const char *family;
    Fault fault;
    std::vector<std::int32_t> answers;  // scripted answers, in order
    std::vector<std::string> boxes;     // the boxes shown, in order
    int result;                         // with the scripted answers
    int openBoards;                     // rows of the table afterwards (a board that went away
                                        // keeps its row until the next connect)
    friend void PrintTo(const Case &c, std::ostream *os) { *os << c.family << "/" << name(c.fault); }
};

constexpr std::int32_t R = PELKHID_ANSWER_RETRY;
constexpr std::int32_t C = PELKHID_ANSWER_CANCEL;

// Board state the calls read: DAC 0x42 (read 0x100 + 0x42), SMBus timer count 0x42.
constexpr int kDac = 0x142;
constexpr int kTimer = 0x42;

const std::vector<Case> kCases = {
    // I2C write: no drain needed for the answer, USB failures repeat on Retry only.
    {"i2c_write", Fault::UnpluggedBefore, {C}, {kWriteFile}, 1, 1},
    {"i2c_write", Fault::UnpluggedBetween, {C}, {kReadFile}, 1, 1},
    {"i2c_write", Fault::NeverAnswers, {C}, {kReadFile}, 1, 1},
    {"i2c_write", Fault::StaleReplies, {}, {}, 0, 1},
    {"i2c_write", Fault::NotAcknowledged, {C}, {kBadAddress}, 1, 1},
    {"i2c_write", Fault::BadStatusByte, {R}, {kBadAddress}, 1, 1},
    {"i2c_write", Fault::GarbageReply, {C}, {kBadAddress}, 1, 1},
    {"i2c_write", Fault::NewPath, {R}, {kWriteFile}, 0, 1},
    {"i2c_write", Fault::ForeignSamePath, {R, C}, {kWriteFile, kNotFound, kBoard0Gone}, 1, 0},
    // I2C read: a value only when the reply's status byte is 0.
    {"i2c_read", Fault::UnpluggedBefore, {C}, {kWriteFile}, 1, 1},
    {"i2c_read", Fault::UnpluggedBetween, {C}, {kReadFile}, 1, 1},
    {"i2c_read", Fault::NeverAnswers, {C}, {kReadFile}, 1, 1},
    {"i2c_read", Fault::StaleReplies, {}, {}, kDac, 1},
    {"i2c_read", Fault::NotAcknowledged, {C}, {kBadAddress}, 1, 1},
    {"i2c_read", Fault::BadStatusByte, {C}, {kBadAddress}, 1, 1},
    {"i2c_read", Fault::GarbageReply, {C}, {kBadAddress}, 1, 1},
    {"i2c_read", Fault::NewPath, {R}, {kWriteFile}, kDac, 1},
    {"i2c_read", Fault::ForeignSamePath, {R, C}, {kWriteFile, kNotFound, kBoard0Gone}, 1, 0},
    // A get command: the checkStatus box, then the value of an all-zero reply.
    {"get", Fault::UnpluggedBefore, {C}, {kCheckStatus}, 0, 1},
    {"get", Fault::UnpluggedBetween, {C}, {kCheckStatus}, 0, 1},
    {"get", Fault::NeverAnswers, {C}, {kCheckStatus}, 0, 1},
    {"get", Fault::StaleReplies, {}, {}, kTimer, 1},
    {"get", Fault::BadStatusByte, {}, {}, kTimer, 1},    // only I2C transfers read the status byte
    {"get", Fault::GarbageReply, {}, {}, 0xA5, 1},       // what the reply says, as the board sent it
    {"get", Fault::NewPath, {R}, {kCheckStatus}, 0, 1},  // reconnected; the command is not repeated
    {"get", Fault::ForeignSamePath, {R, C}, {kCheckStatus, kNotFound}, 0, 0},
    // A set command: no reply awaited.
    {"set", Fault::UnpluggedBefore, {C}, {kCheckStatus}, 0, 1},
    {"set", Fault::UnpluggedBetween, {}, {}, 8, 1},
    {"set", Fault::NeverAnswers, {}, {}, 8, 1},
    {"set", Fault::StaleReplies, {}, {}, 8, 1},
    {"set", Fault::NewPath, {R}, {kCheckStatus}, 0, 1},
    {"set", Fault::ForeignSamePath, {R, C}, {kCheckStatus, kNotFound}, 0, 0},
    // SPI with read-back: the checkStatus box, then failure (1), never zeros passed off as data.
    {"spi", Fault::UnpluggedBefore, {C}, {kCheckStatus}, 1, 1},
    {"spi", Fault::UnpluggedBetween, {C}, {kCheckStatus}, 1, 1},
    {"spi", Fault::NeverAnswers, {C}, {kCheckStatus}, 1, 1},
    {"spi", Fault::StaleReplies, {}, {}, 0x1F0, 1},  // the complement of 0x0F
    {"spi", Fault::BadStatusByte, {}, {}, 0x1F0, 1},
    {"spi", Fault::NewPath, {R}, {kCheckStatus}, 1, 1},
};

std::function<int()> callOf(const std::string &family)
{
    if (family == "i2c_write")
        return i2cWrite;
    if (family == "i2c_read")
        return [] { return i2cReadAt(0x28); };
    if (family == "get")
        return getTimerCount;
    if (family == "set")
        return setGpioConfiguration;
    return spiReadBack;
}

// Lays out one board in the state the calls read, then applies the fault.
void prepare(const Case &c)
{
    ASSERT_EQ(pelkSim_reset(1), 0);
    ASSERT_EQ(pelkHID_connect(), 1);
    pelkSim_setCalibratorEeprom(0, 0x42);
    pelkSim_powerCycleCalibrator(0);
    const std::uint8_t timer = kTimer;
    const std::int16_t board = 0;
    pelkHID_setSMBusTimerCount(&timer, &board);
    pelkSim_clearLog();
    Report64 reply{};
    switch (c.fault) {
    case Fault::UnpluggedBefore: pelkSim_unplug(0); break;
    case Fault::UnpluggedBetween: pelkSim_unplugAfterNextRequest(0); break;
    case Fault::NeverAnswers: pelkSim_setSilent(0, 1); break;
    case Fault::StaleReplies:
        reply = reportOf({1, 0, 0xEE, 0xEE, 0xEE});
        pelkSim_queueReply(0, reply.data());
        pelkSim_queueReply(0, reply.data());
        break;
    case Fault::NotAcknowledged: pelkSim_removeI2CDevice(0, 0x28); break;
    case Fault::BadStatusByte:
        reply = reportOf({1, 0xFF, 0xF0, kTimer});
        pelkSim_overrideNextReply(0, reply.data());
        break;
    case Fault::GarbageReply:
        for (std::size_t i = 0; i < reply.size(); ++i)
            reply[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 7));
        reply[3] = 0xA5;
        pelkSim_overrideNextReply(0, reply.data());
        break;
    case Fault::NewPath:
        pelkSim_unplug(0);
        pelkSim_replug(0);
        break;
    case Fault::ForeignSamePath: {
        const int foreign = pelkSim_addForeignDevice(0x1234, 0x5678);
        pelkSim_takePathOf(foreign, 0);
        break;
    }
    }
}

int openHandlesOnAllDevices()
{
    int n = 0;
    for (int id = 0; id < 4; ++id)
        n += std::max(0, pelkSim_openHandles(id));
    return n;
}

class FaultMatrix : public SimBoards, public ::testing::WithParamInterface<Case> {};

TEST_P(FaultMatrix, CallEndsWithItsBoxAndResult)
{
    const Case &c = GetParam();
    prepare(c);
    boxes.shown.clear();
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(callOf(c.family)(), c.result);
    EXPECT_EQ(boxes.texts(), c.boxes);
    // The table's rows are exactly the boards listed; each is open, except a board back under a
    // new path whose command was not repeated: the next request opens it.
    EXPECT_EQ(pelkhid::boardCount(), c.openBoards);
    const bool repeated = std::string(c.family).rfind("i2c", 0) == 0;
    EXPECT_EQ(openHandlesOnAllDevices(), c.fault == Fault::NewPath && !repeated ? 0 : c.openBoards);
}

TEST_P(FaultMatrix, DefaultHandlerWithoutAUserNeverHangs)
{
    const Case &c = GetParam();
    pelkHID_setMessageHandler(nullptr, nullptr);
    std::FILE *in = std::freopen("/dev/null", "r", stdin);
    ASSERT_NE(in, nullptr);
    prepare(c);
    const int result = callOf(c.family)();  // every box answered Cancel (or OK)
    EXPECT_EQ(pelkhid::boardCount(), openHandlesOnAllDevices());
    if (c.answers.empty() || c.answers.front() == C) {
        EXPECT_EQ(result, c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultMatrix, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.family) + "_" + name(info.param.fault);
                         });

TEST_F(SimBoards, SecondThreadSeesNoBoardUntilItConnects)
{
    ASSERT_EQ(pelkSim_reset(1), 0);
    ASSERT_EQ(pelkHID_connect(), 1);
    int before = -1, after = -1;
    std::vector<std::string> shown;
    std::thread other([&] {
        before = getTimerCount();
        after = pelkHID_connect();
        pelkHID_closeHandles();
    });
    other.join();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kInvalid0});
    EXPECT_EQ(pelkhid::boardCount(), 1);  // this thread's table is untouched
}

}  // namespace

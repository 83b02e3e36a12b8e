// A host that is legitimate but hostile: a message handler that rewrites the caller's variables
// or calls back into the library while a box is open, arguments that alias each other, boards
// that drop out and come back during a box, a board that cannot be opened for a moment.
#include <cerrno>
#include <cstring>
#include <functional>

#include "byte_array.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

// Every argument a call can take, as the host's own variables.
struct HostVars {
    std::uint8_t address = 0x28;
    std::uint8_t reg = 0x02;
    std::uint8_t count = 2;
    std::int16_t board = 0;
    std::int16_t flag = -1;
    std::int16_t silent = 0;
    std::int16_t led = 0;
    std::uint8_t first = 0x80;
    std::uint8_t second = 0x05;
    pelkHID_Tagged taggedBoard{PELKHID_TAG_I16, {}, 0};
    pelkHID_Tagged taggedOptions{PELKHID_TAG_I16, {}, 3};
    pelkHID_ByteArray data = arrayOf({0x80, 0x5A, 0x11, 0x22});
    pelkHID_ByteArray registers = arrayOf({});

    // What a handler that changes its mind writes into them: every scalar now names something
    // else, board 1 included, and the arrays claim other sizes.
    void rewrite()
    {
        address = 0x29;
        reg = 0x77;
        count = 255;
        board = 1;
        flag = 0;
        silent = -1;
        led = 1;
        first = 0x11;
        second = 0x22;
        taggedBoard.value = 1;
        taggedOptions.value = 6;
        data.count = 200;
        registers.count = 9;
    }
};

enum class Fault { Silent, WriteFails };

struct HostileCase {
    const char *name;
    Fault fault;  // how board 0 makes the call show its box
    std::function<int(HostVars &)> call;
    friend void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }
};

struct Outcome {
    int result = 0;
    std::vector<Report64> board0;
    std::vector<Report64> board1;
    Bytes data;  // every element of the two arrays
    Bytes registers;
};

class HostileHandler : public SimBoards, public ::testing::WithParamInterface<HostileCase> {
protected:
    // Runs the call on two fresh boards; board 0 fails until the first box, which answers Retry
    // (after rewriting the host's variables when `rewrite`).
    Outcome run(bool rewrite)
    {
        const HostileCase &c = GetParam();
        pelkHID_closeHandles();
        connectTo(2);
        HostVars vars;
        if (c.fault == Fault::Silent)
            pelkSim_setSilent(0, 1);
        if (c.fault == Fault::WriteFails)
            pelkSim_setWriteFails(0, 1);
        boxes.onShow = [&](std::size_t) {
            pelkSim_setSilent(0, 0);
            pelkSim_setWriteFails(0, 0);
            if (rewrite)
                vars.rewrite();
        };
        boxes.answers = {PELKHID_ANSWER_RETRY};
        Outcome out;
        out.result = c.call(vars);
        EXPECT_FALSE(boxes.shown.empty()) << "the fault showed no box";
        out.board0 = requestsOf(0);
        out.board1 = requestsOf(1);
        out.data.assign(vars.data.data, vars.data.data + PELKHID_ARRAY_MAX);
        out.registers.assign(vars.registers.data, vars.registers.data + PELKHID_ARRAY_MAX);
        boxes.onShow = nullptr;
        return out;
    }
};

// Whatever the handler writes into the host's variables while a box is open, the call goes on
// with the values it was given: the same requests to the same board, the same result, and no
// read or write past the arrays (the sanitizer build reports those).
TEST_P(HostileHandler, CallKeepsTheValuesItWasGiven)
{
    const Outcome plain = run(false);
    const Outcome hostile = run(true);
    EXPECT_EQ(hostile.result, plain.result);
    EXPECT_EQ(hostile.board0, plain.board0);
    EXPECT_EQ(hostile.board1, plain.board1);
    EXPECT_EQ(hostile.data, plain.data);
    EXPECT_EQ(hostile.registers, plain.registers);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, HostileHandler,
    ::testing::Values(
        HostileCase{"doI2CWrite", Fault::Silent,
                    [](HostVars &v) {
                        return pelkHID_doI2CWrite(&v.address, &v.reg, &v.count, &v.data, &v.registers, &v.board,
                                                  &v.silent);
                    }},
        HostileCase{"doI2CRead", Fault::Silent,
                    [](HostVars &v) {
                        return pelkHID_doI2CRead(&v.address, &v.reg, &v.count, &v.data, &v.registers, &v.board,
                                                 &v.silent);
                    }},
        HostileCase{"probeI2CAddress", Fault::Silent,
                    [](HostVars &v) { return pelkHID_probeI2CAddress(&v.address, &v.board, &v.reg); }},
        HostileCase{"toggleSCL", Fault::Silent,
                    [](HostVars &v) {
                        pelkHID_toggleSCL(&v.board);
                        return 0;
                    }},
        HostileCase{"setI2COptions", Fault::WriteFails,
                    [](HostVars &v) { return pelkHID_setI2COptions(&v.first, &v.second, &v.board); }},
        HostileCase{"getSMBusFrequency", Fault::Silent,
                    [](HostVars &v) { return pelkHID_getSMBusFrequency(&v.board); }},
        HostileCase{"setSMBusTimerCount", Fault::WriteFails,
                    [](HostVars &v) { return pelkHID_setSMBusTimerCount(&v.first, &v.board); }},
        HostileCase{"getSPIOptions", Fault::Silent,
                    [](HostVars &v) { return int{pelkHID_getSPIOptions(&v.taggedBoard)}; }},
        HostileCase{"setSPIOptions", Fault::WriteFails,
                    [](HostVars &v) { return pelkHID_setSPIOptions(&v.taggedOptions, &v.taggedBoard); }},
        HostileCase{"doSPITransaction", Fault::Silent,
                    [](HostVars &v) {
                        return pelkHID_doSPITransaction(&v.count, &v.data, &v.flag, &v.board, &v.flag, &v.first);
                    }},
        HostileCase{"setGPIOConfiguration", Fault::WriteFails,
                    [](HostVars &v) { return pelkHID_setGPIOConfiguration(&v.first, &v.second, &v.flag, &v.board); }},
        HostileCase{"getGPIOValue", Fault::Silent,
                    [](HostVars &v) { return pelkHID_getGPIOValue(&v.registers, &v.flag, &v.board); }},
        HostileCase{"getLEDState", Fault::Silent, [](HostVars &v) { return pelkHID_getLEDState(&v.led, &v.board); }},
        HostileCase{"setLEDState", Fault::Silent,
                    [](HostVars &v) { return pelkHID_setLEDState(&v.first, &v.led, &v.board); }},
        HostileCase{"indicateSelectedModule", Fault::Silent,
                    [](HostVars &v) { return pelkHID_indicateSelectedModule(&v.board); }},
        HostileCase{"showVersion", Fault::Silent,
                    [](HostVars &v) {
                        pelkHID_showVersion(&v.board);
                        return 0;
                    }}),
    [](const ::testing::TestParamInfo<HostileCase> &info) { return std::string(info.param.name); });

// One byte of the host's arrays doubles as a scalar argument: the library's own writes to the
// array must not change the value the call was given.
struct AliasCase {
    const char *name;
    std::function<int(pelkHID_ByteArray &data, pelkHID_ByteArray &registers)> call;
    Bytes request;
    Bytes dataAfter;
    friend void PrintTo(const AliasCase &c, std::ostream *os) { *os << c.name; }
};

class AliasedArguments : public SimBoards, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(AliasedArguments, RequestCarriesTheEntryValues)
{
    const AliasCase &c = GetParam();
    connectTo(1);
    pelkHID_ByteArray data = arrayOf({0x80, 0x5A});
    pelkHID_ByteArray registers = arrayOf({2});
    EXPECT_EQ(c.call(data, registers), 0);
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf(c.request)});
    EXPECT_EQ(Bytes(data.data, data.data + data.count), c.dataAfter);
    EXPECT_TRUE(boxes.shown.empty());
}

const std::uint8_t kCalibrator = 0x28;
const std::uint8_t kControl = 0x02;
const std::int16_t kBoard0 = 0;
const std::int16_t kLoud = 0;
const std::int16_t kYes = -1;

INSTANTIATE_TEST_SUITE_P(Exports, AliasedArguments,
                         ::testing::Values(
                             // count lives in registers[0], which the library sets to the register byte 0x02.
                             AliasCase{"write_count_in_registers",
                                       [](pelkHID_ByteArray &data, pelkHID_ByteArray &registers) {
                                           registers.data[0] = 1;
                                           return pelkHID_doI2CWrite(&kCalibrator, &kControl, &registers.data[0], &data,
                                                                     &registers, &kBoard0, &kLoud);
                                       },
                                       {1, 6, 0x50, 1, 1, 0x02, 0x80},
                                       {0x80, 0x5A}},
                             AliasCase{"read_count_in_registers",
                                       [](pelkHID_ByteArray &data, pelkHID_ByteArray &registers) {
                                           registers.data[0] = 1;
                                           return pelkHID_doI2CRead(&kCalibrator, &kControl, &registers.data[0], &data,
                                                                    &registers, &kBoard0, &kLoud);
                                       },
                                       {1, 6, 0x51, 1, 1, 0x02},
                                       {0x80}},
                             // count lives in data[0], which the library zeroes when it resizes data.
                             AliasCase{"read_count_in_data",
                                       [](pelkHID_ByteArray &data, pelkHID_ByteArray &registers) {
                                           data.data[0] = 1;
                                           return pelkHID_doI2CRead(&kCalibrator, &kControl, &data.data[0], &data,
                                                                    &registers, &kBoard0, &kLoud);
                                       },
                                       {1, 6, 0x51, 1, 1, 0x02},
                                       {0x80}},
                             // One array for data and registers: the register byte is recorded, then the data read.
                             AliasCase{"read_into_its_registers_array",
                                       [](pelkHID_ByteArray &data, pelkHID_ByteArray &) {
                                           const std::uint8_t count = 1;
                                           return pelkHID_doI2CRead(&kCalibrator, &kControl, &count, &data, &data,
                                                                    &kBoard0, &kLoud);
                                       },
                                       {1, 6, 0x51, 1, 1, 0x02},
                                       {0x80}},
                             // count lives in data[0], which the read-back overwrites with the reply.
                             AliasCase{"spi_count_in_data",
                                       [](pelkHID_ByteArray &data, pelkHID_ByteArray &) {
                                           data.data[0] = 2;
                                           return pelkHID_doSPITransaction(&data.data[0], &data, &kYes, &kBoard0,
                                                                           &kLoud, &kControl);
                                       },
                                       {1, 9, 0, 1, 0, 2, 2, 2, 0x5A},
                                       {0xFD, 0xA5}}),
                         [](const ::testing::TestParamInfo<AliasCase> &info) { return std::string(info.param.name); });

using HostileBoards = SimBoards;

// Writes 0x00 to the calibrator's control register (its EEPROM access mode) on board number n.
int setEepromMode(std::int16_t n)
{
    const std::uint8_t count = 1;
    const pelkHID_ByteArray data = arrayOf({0x00});
    pelkHID_ByteArray registers{};
    return pelkHID_doI2CWrite(&kCalibrator, &kControl, &count, &data, &registers, &n, &kLoud);
}

// Board 1 of three drops out during a write; the user plugs it back (it comes back at the end
// of the table, as number 2) and answers Retry: the write is repeated on board 1 only.
TEST_F(HostileBoards, RetryAfterAReplugReachesTheSameBoard)
{
    connectTo(3);
    pelkSim_unplugAfterNextRequest(1);
    boxes.onShow = [](std::size_t) { pelkSim_replug(1); };
    boxes.answers = {PELKHID_ANSWER_RETRY};
    EXPECT_EQ(setEepromMode(1), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Please check USB connection.\r\nUSB ReadFile error."});
    EXPECT_EQ(pelkSim_calibratorMode(1), 0x00);
    EXPECT_EQ(pelkSim_calibratorMode(2), 0x80);
    EXPECT_TRUE(requestsOf(2).empty());
    EXPECT_TRUE(requestsOf(0).empty());
}

// The same without the replug: the board is not back, so nothing is repeated anywhere, a box
// names the board, and the call fails.
TEST_F(HostileBoards, RetryWithoutTheBoardFailsAndSendsNothingElsewhere)
{
    connectTo(3);
    pelkSim_unplugAfterNextRequest(1);
    boxes.answers = {PELKHID_ANSWER_RETRY};
    EXPECT_EQ(setEepromMode(1), 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].buttons, PELKHID_BUTTONS_OK);
    EXPECT_NE(boxes.shown[1].text.find("SIM1001"), std::string::npos) << boxes.shown[1].text;
    EXPECT_NE(boxes.shown[1].text.find("not connected"), std::string::npos) << boxes.shown[1].text;
    EXPECT_TRUE(requestsOf(2).empty());
    EXPECT_TRUE(requestsOf(0).empty());
    EXPECT_EQ(pelkSim_calibratorMode(2), 0x80);
}

// Sets LED 0 of board number n and tells which simulated board got it.
int boardWithLedOn(std::int16_t n, int boards)
{
    const std::uint8_t on = 1;
    const std::int16_t led = 0;
    pelkHID_setLEDState(&on, &led, &n);
    int lit = -1;
    for (int id = 0; id < boards; ++id)
        if (pelkSim_ledByte(id) & 0x01)
            lit = id;
    return lit;
}

// A known board that is busy for a moment during a connect keeps its number, without a box.
TEST_F(HostileBoards, BoardBusyOnceDuringAConnectKeepsItsNumber)
{
    connectTo(8);
    pelkSim_failNextOpens(3, EBUSY, 1);
    EXPECT_EQ(pelkHID_connect(), 8);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(boardWithLedOn(3, 8), 3);
    EXPECT_EQ(boardWithLedOn(7, 8), 7);
}

// A known board that stays busy is named with its reason, although the others opened; Retry
// tries again and the board keeps its number, Cancel goes on without it.
TEST_F(HostileBoards, BoardThatStaysBusyIsNamedWithItsReason)
{
    for (const std::int32_t answer : {PELKHID_ANSWER_RETRY, PELKHID_ANSWER_CANCEL}) {
        pelkHID_closeHandles();
        connectTo(8);
        pelkSim_setOpenError(3, EBUSY);
        if (answer == PELKHID_ANSWER_RETRY)
            boxes.onShow = [](std::size_t) { pelkSim_setOpenError(3, 0); };
        boxes.answers = {answer};
        EXPECT_EQ(pelkHID_connect(), answer == PELKHID_ANSWER_RETRY ? 8 : 7);
        ASSERT_EQ(boxes.shown.size(), 1u);
        const std::string &text = boxes.shown[0].text;
        EXPECT_EQ(boxes.shown[0].buttons, PELKHID_BUTTONS_RETRY_CANCEL);
        EXPECT_NE(text.find("SIM1003"), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(EBUSY)), std::string::npos) << text;
        EXPECT_EQ(boardWithLedOn(3, 8), answer == PELKHID_ANSWER_RETRY ? 3 : 4);
        boxes.onShow = nullptr;
        pelkSim_setOpenError(3, 0);
    }
}

// A call of several commands whose first one times out; the user unplugs its board and answers
// Retry: the numbers move up, and the rest of the call must not go to the board now numbered 1.
TEST_F(HostileBoards, CommandsAfterAReconnectStayOffOtherBoards)
{
    const std::int16_t board1 = 1;
    const std::function<void()> calls[] = {
        [&] {
            const std::uint8_t on = 1;
            const std::int16_t led = 0;
            pelkHID_setLEDState(&on, &led, &board1);
        },
        [&] { pelkHID_toggleSCL(&board1); },
        [&] { pelkHID_indicateSelectedModule(&board1); },
    };
    for (const auto &call : calls) {
        pelkHID_closeHandles();
        connectTo(3);
        pelkSim_setSilent(1, 1);
        boxes.onShow = [](std::size_t) { pelkSim_unplug(1); };
        boxes.answers = {PELKHID_ANSWER_RETRY};
        call();
        EXPECT_EQ(pelkSim_ledByte(2) & 0x01, 0);
        for (const Report64 &r : requestsOf(2)) {
            EXPECT_FALSE(r[1] == 1 && (r[3] & 0x01) != 0) << "LED 0 turned on at the board now numbered 1";
            EXPECT_FALSE(r[1] == 4 && r[5] == 1) << "SCL toggled at the board now numbered 1";
        }
        boxes.onShow = nullptr;
    }
}

// A handler that connects while the not-found box is open, then answers Retry: the outer
// connect ends with each board once and counts boards.
TEST_F(HostileBoards, ConnectFromInsideTheNotFoundBox)
{
    ASSERT_EQ(pelkSim_reset(0), 0);
    boxes.answers = {PELKHID_ANSWER_RETRY};
    int inner = -1;
    boxes.onShow = [&](std::size_t) {
        pelkSim_plugBoard();
        inner = pelkHID_connect();
    };
    EXPECT_EQ(pelkHID_connect(), 1);
    EXPECT_EQ(inner, 1);
    const std::int16_t first = 0;
    EXPECT_EQ(pelkHID_claimBoard(&first), PELKHID_CLAIM_OWNED);
    EXPECT_EQ(pelkSim_openHandles(0), 1);
    boxes.onShow = nullptr;
    boxes.shown.clear();
    const std::int16_t second = 1;
    EXPECT_EQ(pelkHID_indicateSelectedModule(&second), 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Invalid HID Number: 1"});
}

// A handler that closes the handles or connects while a transfer's USB box is open: the
// transfer ends cleanly or reaches the same board, and the table holds each board once.
TEST_F(HostileBoards, ReentrantCallsDuringATransferBox)
{
    for (const bool closeInside : {true, false}) {
        pelkHID_closeHandles();
        connectTo(2);
        pelkSim_setSilent(0, 1);
        boxes.onShow = [&](std::size_t) {
            pelkSim_setSilent(0, 0);
            if (closeInside)
                pelkHID_closeHandles();
            else
                pelkHID_connect();
        };
        boxes.answers = {PELKHID_ANSWER_RETRY};
        EXPECT_EQ(setEepromMode(0), 0);
        EXPECT_EQ(pelkSim_calibratorMode(0), 0x00);
        EXPECT_EQ(pelkSim_openHandles(0), 1);
        // A close inside the box lets board 1 go; a connect keeps it.
        EXPECT_EQ(pelkSim_openHandles(1), closeInside ? 0 : 1);
        EXPECT_TRUE(requestsOf(1).empty());
        boxes.onShow = nullptr;
    }
}

}  // namespace

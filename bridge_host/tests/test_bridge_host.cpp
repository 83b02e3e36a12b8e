// The calibrator through the library on simulated boards: what the port sends, what a failure
// says, and boxes that never wait.
#include "bridge_host/board_session.h"
#include "bridge_host/library_i2c_port.h"
#include "bridge_host/message_capture.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "vcx5120a/calibrator.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace bridgehost;
using Report = std::array<std::uint8_t, 64>;

// Bytes after the given ones are zero, so comparing with a logged report also checks that the rest
// of its 64 bytes is clear. The list must not be longer than a report.
Report reportOf(std::initializer_list<std::uint8_t> leading)
{
    Report r{};
    std::copy(leading.begin(), leading.end(), r.begin());
    return r;
}

// Copies the simulator's log for one board in index order, so tests can compare both the content
// and the order of what was sent.
std::vector<Report> requestsOf(int id)
{
    std::vector<Report> out(static_cast<std::size_t>(pelkSim_requestCount(id)));
    for (std::size_t i = 0; i < out.size(); ++i)
        pelkSim_request(id, static_cast<std::int32_t>(i), out[i].data());
    return out;
}

class BridgeHost : public ::testing::Test {
protected:
    void SetUp() override { pelkSim_reset(2); }
    void TearDown() override
    {
        pelkHID_closeHandles();
        pelkSim_reset(0);
    }
    // The boards listed by a session without a capture of its own: their boxes reach `capture`.
    std::vector<BoardInfo> connectBoards(bool withFirmware)
    {
        lister.connect();
        return lister.boards(withFirmware);
    }
    std::string devicePath(std::int16_t number) const { return lister.devicePath(number); }
    std::string serialNumber(std::int16_t number) const { return lister.serialNumber(number); }

    // Members are built in the order they are declared, and capture and lister both take api, so
    // it has to stay first.
    const LibraryApi &api = linkedLibraryApi();
    MessageCapture capture{api};
    BoardSession lister{api, {.captureBoxes = false, .answerer = {}, .pause = {}}};
    const std::int16_t board0 = 0;
    const std::int16_t board1 = 1;
};

TEST_F(BridgeHost, CalibratorOperationsSendTheProgramsReports)
{
    const std::vector<BoardInfo> boards = connectBoards(true);
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[1].number, 1);
    EXPECT_FALSE(boards[1].path.empty());
    EXPECT_NE(boards[0].path, boards[1].path);
    EXPECT_EQ(boards[0].serial, "SIM1000");
    EXPECT_EQ(boards[1].serial, "SIM1001");
    ASSERT_TRUE(boards[1].firmware);
    EXPECT_EQ(boards[1].firmware->text(), "1.3 (2026-03-15)");
    // Drops what listing the boards may have sent, so the log compared below holds the write's
    // requests alone.
    pelkSim_clearLog();

    LibraryI2cPort port(api, board1, &capture);
    // The pause passed here does nothing, so the calibrator's waits cost the test no time.
    vcx5120a::Calibrator calibrator(port, vcx5120a::kI2cAddress, [](std::chrono::milliseconds) {});
    ASSERT_TRUE(calibrator.writeDac(0x81, vcx5120a::BitMode::eightBit).ok());
    // The first report selects DAC-only access, the second writes the data. In the 8-bit code 0x81
    // the low bit moves to the top and the rest shifts right once: 0x40 | 0x80 = 0xC0.
    EXPECT_EQ(requestsOf(1), (std::vector<Report>{reportOf({1, 6, 0x50, 2, 0, 0x02, 0x80}),
                                                  reportOf({1, 6, 0x50, 2, 0, 0x00, 0xC0})}));
    EXPECT_EQ(pelkSim_calibratorDac(1), 0xC0);
    // In DAC-only access the write must leave the EEPROM alone; the store below is what changes
    // it.
    EXPECT_EQ(pelkSim_calibratorEepromWrites(1), 0);
    EXPECT_TRUE(requestsOf(0).empty());

    ASSERT_TRUE(calibrator.storeEeprom(0x81, vcx5120a::BitMode::eightBit).ok());
    EXPECT_EQ(pelkSim_calibratorEeprom(1), 0xC0);

    pelkSim_clearLog();
    const vcx5120a::CalibratorResult read = calibrator.readDac(vcx5120a::BitMode::eightBit);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.code, 0x81);
    const std::vector<Report> requests = requestsOf(1);
    // A read takes three transfers: select the access mode, point at register 0x00, then read. The
    // last has address byte 0x51, which is 0x50 with the read bit set.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], reportOf({1, 6, 0x50, 2, 0, 0x02, 0x80}));
    EXPECT_EQ(requests[1], reportOf({1, 6, 0x50, 1, 0, 0x00}));
    EXPECT_EQ(requests[2][2], 0x51);
    EXPECT_TRUE(capture.take().empty());
}

// A failed transfer says what failed in the host's words and keeps the library's box text.
TEST_F(BridgeHost, AFailedTransferCarriesTheLibrarysTextAndNeverWaits)
{
    ASSERT_EQ(connectBoards(false).size(), 2u);
    LibraryI2cPort port(api, board0, &capture);
    vcx5120a::Calibrator calibrator(port, 0x29, [](std::chrono::milliseconds) {});  // nobody at 0x29
    const vcx5120a::CalibratorResult r = calibrator.writeDac(1, vcx5120a::BitMode::eightBit);
    // Selecting the access mode is the first transfer of an operation, so a device that does not
    // answer fails there, before any data is sent.
    EXPECT_EQ(r.failure, vcx5120a::CalibratorFailure::selectAccessMode);
    EXPECT_EQ(r.detail, "the device at 0x29 did not acknowledge");
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // these words.
    EXPECT_EQ(port.libraryText().rfind("Invalid I2C address.", 0), 0u) << port.libraryText();
    EXPECT_EQ(port.libraryText().find('\r'), std::string::npos);

    // A board that stops answering: the USB box is answered Cancel, so the call ends.
    pelkSim_setSilent(0, 1);
    vcx5120a::Calibrator real(port, vcx5120a::kI2cAddress, [](std::chrono::milliseconds) {});
    const vcx5120a::CalibratorResult silent = real.readDac(vcx5120a::BitMode::eightBit);
    EXPECT_EQ(silent.failure, vcx5120a::CalibratorFailure::selectAccessMode);
    EXPECT_EQ(silent.detail, "the USB transfer failed");
    EXPECT_NE(port.libraryText().find("Please check USB connection."), std::string::npos) << port.libraryText();
}

TEST(TransferFailureWords, NameWhatFailedFromTheLibrarysBoxes)
{
    EXPECT_EQ(transferFailureWords("Invalid I2C address. Press Retry ...", 0x28),
              "the calibrator did not acknowledge at 0x28");
    // The same box text gives other words here: only address 0x28 is called the calibrator, and
    // other addresses are named as a device.
    EXPECT_EQ(transferFailureWords("Invalid I2C address. Press Retry ...", 0x50),
              "the device at 0x50 did not acknowledge");
    EXPECT_EQ(transferFailureWords("Please check USB connection.\nUSB WriteFile error.", 0x28),
              "the USB transfer failed");
    EXPECT_EQ(transferFailureWords("Invalid HID Number: 3", 0x28), "the bridge board is no longer connected");
    EXPECT_EQ(transferFailureWords("", 0x28), "the bridge board reported a failed transfer");
}

TEST_F(BridgeHost, AnAnswererMayRetryAndTheBoxesGoToTheThreadsCapture)
{
    ASSERT_EQ(connectBoards(false).size(), 2u);
    int asked = 0;
    // Returning true answers Retry. The silence has to be lifted before that, or the repeated
    // transfer would fail again and the answerer would be asked once more.
    MessageCapture inner(api, [&](const CapturedMessage &m) {
        ++asked;
        EXPECT_TRUE(m.retryCancel);
        pelkSim_setSilent(0, 0);  // the engineer fixes the cable, then retries
        return true;
    });
    // Silenced only after the boards are listed, so the first box comes from the calibrator's
    // write.
    pelkSim_setSilent(0, 1);
    LibraryI2cPort port(api, board0, &inner);
    vcx5120a::Calibrator calibrator(port, vcx5120a::kI2cAddress, [](std::chrono::milliseconds) {});
    EXPECT_TRUE(calibrator.writeDac(5, vcx5120a::BitMode::sevenBit).ok());
    // At least one, since the test does not fix how many boxes the library shows before the
    // transfer gets through.
    EXPECT_GE(asked, 1);
    // A 7-bit code goes into the register unchanged, unlike the 8-bit codes above.
    EXPECT_EQ(pelkSim_calibratorDac(0), 5);
    EXPECT_TRUE(capture.take().empty());  // the outer capture saw none of it
}

// A host with its own handler (the program) hands each box to the capture alive on the thread,
// the innermost one; without one it gets nothing back and shows the box itself.
TEST(HostHandlerCapture, TheInnermostCaptureOfTheThreadTakesTheBox)
{
    EXPECT_FALSE(MessageCapture::answerCaptured("no capture", PELKHID_BUTTONS_OK));
    MessageCapture outer{MessageCapture::ThroughHostHandler{}};
    EXPECT_EQ(MessageCapture::answerCaptured("Please check USB connection.\r\nUSB WriteFile error.",
                                             PELKHID_BUTTONS_RETRY_CANCEL),
              std::optional<std::int32_t>(PELKHID_ANSWER_CANCEL));
    {
        MessageCapture inner{MessageCapture::ThroughHostHandler{}, [](const CapturedMessage &) { return true; }};
        EXPECT_EQ(MessageCapture::answerCaptured("again", PELKHID_BUTTONS_RETRY_CANCEL),
                  std::optional<std::int32_t>(PELKHID_ANSWER_RETRY));
        EXPECT_EQ(MessageCapture::answerCaptured(nullptr, PELKHID_BUTTONS_OK),
                  std::optional<std::int32_t>(PELKHID_ANSWER_OK));
        const std::vector<CapturedMessage> held = inner.take();
        ASSERT_EQ(held.size(), 2u);
        EXPECT_EQ(held[0].text, "again");
        EXPECT_TRUE(held[0].retryCancel);
        EXPECT_TRUE(held[1].text.empty());
        EXPECT_FALSE(held[1].retryCancel);
    }
    EXPECT_EQ(MessageCapture::answerCaptured("Board busy.", PELKHID_BUTTONS_OK),
              std::optional<std::int32_t>(PELKHID_ANSWER_OK));
    const std::vector<CapturedMessage> held = outer.take();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].text, "Please check USB connection.\nUSB WriteFile error.");
    EXPECT_EQ(held[1].text, "Board busy.");
}

// A capture made for a host's own handler leaves that handler installed: the library's box of a
// call under it reaches the host's handler, which hands it to the capture.
TEST_F(BridgeHost, ACaptureThroughTheHostsHandlerInstallsNothing)
{
    // A host's handler that counts the boxes it is given.
    int reached = 0;
    api.setMessageHandler(
        [](void *count, const char *text, std::int32_t buttons) -> std::int32_t {
            ++*static_cast<int *>(count);
            return MessageCapture::answerCaptured(text, buttons).value_or(PELKHID_ANSWER_CANCEL);
        },
        &reached);
    std::vector<CapturedMessage> held;
    {
        MessageCapture quiet{MessageCapture::ThroughHostHandler{}};
        pelkSim_reset(0);
        lister.connect();  // no board: the library's Retry/Cancel box
        held = quiet.take();
    }
    // The tests' handler again: every box to the thread's capture, answered at once.
    api.setMessageHandler(
        [](void *, const char *text, std::int32_t buttons) -> std::int32_t {
            return MessageCapture::answerCaptured(text, buttons)
                .value_or(buttons == PELKHID_BUTTONS_RETRY_CANCEL ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK);
        },
        nullptr);
    EXPECT_GE(reached, 1);
    ASSERT_FALSE(held.empty());
    EXPECT_TRUE(held.front().retryCancel);
    EXPECT_TRUE(capture.take().empty());
}

TEST_F(BridgeHost, NoBoardsGiveAnEmptyListAndAMessage)
{
    // Removes the two boards that SetUp attached.
    pelkSim_reset(0);
    EXPECT_TRUE(connectBoards(true).empty());
    // The lister was made with captureBoxes off, so the library's message about missing boards
    // lands in the fixture's capture.
    EXPECT_FALSE(capture.take().empty());
    // Asking for a board that is not there gives empty text rather than an error.
    EXPECT_TRUE(devicePath(0).empty());
    EXPECT_TRUE(serialNumber(0).empty());
}

}  // namespace

// The Windows backend's write against a device that stops taking OUT reports: a named pipe that
// nobody reads stands for it. Once the pipe's buffer is full a write waits its time-out, is
// cancelled, and the I2C exchange ends with the USB write failure instead of hanging.
#include <windows.h>

#include <chrono>
#include <string>

#include "core/board_table.h"
#include "core/exchange.h"
#include "platform/seams.h"
#include "platform/windows/windows_hid_device.h"
#include "sim_fixture.h"

using namespace pelkhid;
using namespace pelkhid_test;

namespace {

constexpr DWORD kTestWriteTimeoutMs = 200;

using WindowsWrite = SimBoards;

TEST_F(WindowsWrite, AWriteTheDeviceDoesNotTakeTimesOutAsTheUsbWriteFailure)
{
    const std::wstring name = L"\\\\.\\pipe\\pelkhid-write-timeout-" + std::to_wstring(GetCurrentProcessId());
    // No buffer asked for, and nobody ever reads: the writer's reports soon have nowhere to go.
    const Handle server(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr));
    ASSERT_TRUE(server.valid()) << GetLastError();
    Handle writer(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
    ASSERT_TRUE(writer.valid()) << GetLastError();
    Handle reader(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr));
    std::string why;
    std::unique_ptr<HidDevice> device =
        makeWindowsHidDevice(std::move(writer), std::move(reader), why, kTestWriteTimeoutMs);
    ASSERT_NE(device, nullptr) << why;

    // Fill the pipe: every write before the buffer is full goes out at once.
    Report report{};
    report[0] = 1;
    int written = 0;
    auto started = std::chrono::steady_clock::now();
    while (written < 100000 && device->write(report))
        ++written;
    auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_LT(written, 100000) << "the pipe took every report";
    EXPECT_GE(waited, std::chrono::milliseconds(kTestWriteTimeoutMs));

    // The same device as the library's board 0: the exchange's write times out too.
    connectTo(1);
    state().handles[0] = std::move(device);
    selectBoard(0);
    boxes.answers = {PELKHID_ANSWER_CANCEL};
    const std::array<std::uint8_t, 1> data{0x80};
    I2CTransfer transfer;
    transfer.address8 = 0x50;
    transfer.count = 1;
    transfer.registerCount = 1;
    transfer.registerByte = 0x02;
    transfer.data = data;
    Report reply{};
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(i2cExchangeWithRetry(transfer, reply), statusWriteFailed);
    waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(kTestWriteTimeoutMs));
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Please check USB connection.\r\nUSB WriteFile error."});
}

}  // namespace

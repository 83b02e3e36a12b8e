// A serial line on Windows: a COM port opened for this process alone (no sharing), set with a DCB
// to the URL's rate and framing, and read with time-outs so that each read waits at most until
// the deadline.
#include "platform/seams.h"
#include "windows_support.h"
#include "station/reading.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <utility>

namespace station {

namespace {

constexpr std::size_t kDrainMax = 1 << 20;

// "COM3" as the device name that opens it: \\.\COM3 (the only name for ports above COM9).
std::wstring deviceName(const std::string &path)
{
    std::wstring name(path.begin(), path.end());
    if (name.rfind(L"\\\\.\\", 0) == 0)
        return name;
    return L"\\\\.\\" + name;
}

// Read time-outs that return as soon as a byte is there, or after `milliseconds` without one.
bool setReadWait(HANDLE port, DWORD milliseconds)
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = std::max<DWORD>(milliseconds, 1);
    timeouts.WriteTotalTimeoutConstant = 1000;
    return ::SetCommTimeouts(port, &timeouts) != 0;
}

DWORD millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, 1000));
}

class SerialTransport : public Transport {
public:
    SerialTransport(UniqueHandle port, LineEnd lineEnd) : port_(std::move(port)), lineEnd_(lineEndBytes(lineEnd)) {}

    std::string writeLine(std::string_view line, Clock::time_point deadline) override
    {
        std::string text(line);
        text += lineEnd_;
        std::string_view rest = text;
        while (!rest.empty()) {
            DWORD written = 0;
            if (!::WriteFile(port_.get(), rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr))
                return "cannot send: " + systemError(::GetLastError());
            rest.remove_prefix(written);
            if (!rest.empty() && Clock::now() >= deadline)
                return "cannot send: the meter takes no more";
        }
        return {};
    }

    LineRead readLine(Clock::time_point deadline, std::chrono::milliseconds timeout) override
    {
        std::array<char, 1024> buffer{};
        for (;;) {
            if (std::optional<LineRead> read = takeLine(pending_, lineEnd_))
                return std::move(*read);
            if (Clock::now() >= deadline)
                return lineTooLate(pending_, timeout);
            if (!setReadWait(port_.get(), millisecondsUntil(deadline)))
                return {false, {}, "cannot wait for the reply: " + systemError(::GetLastError())};
            const std::size_t room = std::min(buffer.size(), kReplyMax - pending_.size());
            DWORD n = 0;
            if (!::ReadFile(port_.get(), buffer.data(), static_cast<DWORD>(room), &n, nullptr))
                return {false, {}, "cannot read the reply: " + systemError(::GetLastError())};
            pending_.append(buffer.data(), n);
        }
    }

    void drain() override
    {
        pending_.clear();
        COMMTIMEOUTS now{};
        now.ReadIntervalTimeout = MAXDWORD;  // return at once with what is there
        ::SetCommTimeouts(port_.get(), &now);
        std::array<char, 1024> buffer{};
        for (std::size_t dropped = 0; dropped < kDrainMax;) {
            DWORD n = 0;
            if (!::ReadFile(port_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) || n == 0)
                return;
            dropped += n;
        }
    }

    // Discards what the line holds both ways: the rest of a late reply, and a query not yet sent.
    std::string reset(Clock::time_point) override
    {
        pending_.clear();
        if (!::PurgeComm(port_.get(), PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT))
            return "cannot flush the serial line: " + systemError(::GetLastError());
        drain();
        return {};
    }

private:
    UniqueHandle port_;
    std::string lineEnd_;
    std::string pending_;
};

}  // namespace

OpenedTransport openSerialTransport(const std::string &path, const SerialSettings &settings, std::chrono::milliseconds)
{
    const std::string line = "the serial line " + path;
    // No sharing: a second open of the port, by this or another program, fails while it is held.
    UniqueHandle port(
        ::CreateFileW(deviceName(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!port.valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
            return {nullptr, line + " is in use by another program"};
        return {nullptr, "cannot open " + line + ": " + systemError(error)};
    }
    DCB asked{};
    asked.DCBlength = sizeof asked;
    if (!::GetCommState(port.get(), &asked))
        return {nullptr, line + " is no serial port: " + systemError(::GetLastError())};
    asked.BaudRate = static_cast<DWORD>(settings.baud);
    asked.ByteSize = static_cast<BYTE>(settings.dataBits);
    asked.Parity = settings.parity == Parity::even ? EVENPARITY : settings.parity == Parity::odd ? ODDPARITY : NOPARITY;
    asked.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    asked.fBinary = TRUE;
    asked.fParity = settings.parity != Parity::none;
    asked.fOutxCtsFlow = FALSE;
    asked.fOutxDsrFlow = FALSE;
    asked.fDtrControl = DTR_CONTROL_ENABLE;
    asked.fRtsControl = RTS_CONTROL_ENABLE;
    asked.fOutX = FALSE;
    asked.fInX = FALSE;
    asked.fNull = FALSE;
    asked.fAbortOnError = FALSE;
    if (!::SetCommState(port.get(), &asked))
        return {nullptr, "cannot set " + line + ": " + systemError(::GetLastError())};
    DCB taken{};
    taken.DCBlength = sizeof taken;
    if (!::GetCommState(port.get(), &taken))
        return {nullptr, "cannot read back the settings of " + line + ": " + systemError(::GetLastError())};
    if (taken.BaudRate != asked.BaudRate)
        return {nullptr, line + " did not take the setting baud"};
    if (taken.ByteSize != asked.ByteSize)
        return {nullptr, line + " did not take the setting data"};
    if (taken.Parity != asked.Parity)
        return {nullptr, line + " did not take the setting parity"};
    if (taken.StopBits != asked.StopBits)
        return {nullptr, line + " did not take the setting stop"};
    ::PurgeComm(port.get(), PURGE_RXCLEAR | PURGE_TXCLEAR);
    return {std::make_unique<SerialTransport>(std::move(port), settings.lineEnd), {}};
}

}  // namespace station

// The measurement command on Windows: cmd.exe /C with VCX_CODE in its environment, started
// suspended into a job object that kills every process of it when the job goes, its standard
// output read through a pipe, the job ended at the time-out.
#include "station/measure_command.h"
#include "windows_support.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace station {

namespace {

using Clock = std::chrono::steady_clock;

std::wstring wide(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

// "0.5", "10", "1.25": the time-out in seconds as a user types it.
std::string secondsText(std::chrono::milliseconds timeout)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", static_cast<double>(timeout.count()) / 1000.0);
    return text.data();
}

DWORD millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, 20));
}

bool enoughRead(const std::string &text)
{
    return text.find('\n') != std::string::npos || text.size() >= kMeasurementOutputMax;
}

// Appends what the pipe holds now, without waiting; false at its end (every writer closed it).
bool readAvailable(HANDLE pipe, std::string &text)
{
    std::array<char, 1024> buffer{};
    while (!enoughRead(text)) {
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return false;
        if (available == 0)
            return true;
        const DWORD room = static_cast<DWORD>(std::min<std::size_t>(
            {buffer.size(), kMeasurementOutputMax - text.size(), static_cast<std::size_t>(available)}));
        DWORD n = 0;
        if (!::ReadFile(pipe, buffer.data(), room, &n, nullptr) || n == 0)
            return false;
        text.append(buffer.data(), n);
    }
    return true;
}

}  // namespace

Measurement measure(const std::string &command, int code, std::chrono::milliseconds timeout)
{
    ::SetEnvironmentVariableW(L"VCX_CODE", std::to_wstring(code).c_str());
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    UniqueHandle readEnd, writeEnd;
    if (!::CreatePipe(readEnd.out(), writeEnd.out(), &inheritable, 0))
        return {std::nullopt, "cannot create a pipe: " + systemError(::GetLastError())};
    ::SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

    // Every process the command starts is in the job, and closing the job's last handle ends them.
    UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job.get())
        return {std::nullopt, "cannot create a job object: " + systemError(::GetLastError())};
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = L"cmd.exe /D /S /C \"" + wide(command) + L"\"";
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                          &process))
        return {std::nullopt, "cannot run cmd.exe: " + systemError(::GetLastError())};
    const UniqueHandle child(process.hProcess);
    const UniqueHandle thread(process.hThread);
    ::AssignProcessToJobObject(job.get(), child.get());
    ::ResumeThread(thread.get());
    writeEnd.close();

    const Clock::time_point deadline = Clock::now() + timeout;
    const auto timedOut = [&] {
        ::TerminateJobObject(job.get(), 1);
        ::WaitForSingleObject(child.get(), 1000);
        return Measurement{std::nullopt,
                           "the measurement command did not end within " + secondsText(timeout) + " s; it was stopped"};
    };

    // Read until a line, the size limit, the pipe's end, or the command's exit: a background child
    // that keeps the pipe open does not hold the tune.
    std::string text;
    bool ended = false;
    bool pipeOpen = true;
    while (pipeOpen && !enoughRead(text)) {
        ended = ::WaitForSingleObject(child.get(), millisecondsUntil(deadline)) == WAIT_OBJECT_0;
        pipeOpen = readAvailable(readEnd.get(), text);
        if (ended)
            break;
        if (Clock::now() >= deadline)
            return timedOut();
    }
    readEnd.close();
    while (!ended) {
        if (Clock::now() >= deadline)
            return timedOut();
        ended = ::WaitForSingleObject(child.get(), millisecondsUntil(deadline)) == WAIT_OBJECT_0;
    }
    DWORD status = 0;
    ::GetExitCodeProcess(child.get(), &status);
    if (status != 0)
        return {std::nullopt, "the measurement command failed (exit status " + std::to_string(status) + ")"};
    return readingInVolts(text);
}

}  // namespace station

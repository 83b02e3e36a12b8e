// Appending a trace line on Windows.
#include "core/trace_file.h"

#include <windows.h>

#include <array>

namespace pelkhid {
namespace {

std::string lastErrorText()
{
    // Read before anything else, because later calls may overwrite the thread's last error.
    const DWORD code = GetLastError();
    std::array<char, 512> buffer{};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        buffer.data(), static_cast<DWORD>(buffer.size()), nullptr);
    std::string text(buffer.data(), length);
    // System messages usually end in a full stop and CR LF, which would break the sentence the
    // caller puts this text into. If no text is left, the number is given instead.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "system error " + std::to_string(code) : text;
}

}  // namespace

std::string appendTraceLine(const char *path, const std::string &line)
{
    // FILE_APPEND_DATA alone: every write lands at the end, also while another process appends.
    const HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastErrorText();
    std::string failure;
    // CreateFileA also opens pipes and devices such as NUL, so the handle's type is checked before
    // a byte is written.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        failure = "not a regular file";
    } else {
        DWORD written = 0;
        // The error text must be fetched before CloseHandle, which may change the last error.
        if (!WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
            failure = lastErrorText();
        else if (written != line.size())
            failure = "nothing was written";
    }
    CloseHandle(file);
    return failure;
}

}  // namespace pelkhid

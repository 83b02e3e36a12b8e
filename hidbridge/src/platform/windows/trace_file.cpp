// Appending a trace line on Windows.
#include "platform/seams.h"

#include "platform/windows/windows_error.h"

#include <windows.h>

namespace pelkhid {

std::string appendTraceLine(const char *path, const std::string &line)
{
    // FILE_APPEND_DATA alone: every write lands at the end, also while another process appends.
    const HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastErrorText();
    std::string failure;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        failure = "not a regular file";
    } else {
        DWORD written = 0;
        if (!WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
            failure = lastErrorText();
        else if (written != line.size())
            failure = "nothing was written";
    }
    CloseHandle(file);
    return failure;
}

}  // namespace pelkhid

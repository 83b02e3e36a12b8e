// The bench's file operations with LockFileEx and MoveFileExW.
#include <windows.h>

#include "platform/seams.h"

namespace pelkhid::sim {

std::shared_ptr<void> lockFileExclusively(const std::filesystem::path &file)
{
    HANDLE h = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    OVERLAPPED whole{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(h);
        return nullptr;
    }
    // Closing the handle releases its lock.
    return {h, [](HANDLE held) { CloseHandle(held); }};
}

bool replaceFile(const std::filesystem::path &from, const std::filesystem::path &to)
{
    return MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace pelkhid::sim

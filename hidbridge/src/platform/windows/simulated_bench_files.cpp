// The bench's file operations on Windows: files opened with FILE_FLAG_OPEN_REPARSE_POINT and
// refused when they are reparse points (links, junctions) or not disk files, CREATE_NEW for new
// files, LockFileEx for the lock and MoveFileExW for replacing. A folder's owner and access list
// are not checked here: a folder under the user's profile is the user's own.
#include <windows.h>

#include <algorithm>

#include "platform/seams.h"
#include "platform/windows/windows_error.h"

namespace pelkhid::sim {
namespace {

struct Handle {
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE h;
};

// Opens an existing file, never through a reparse point; INVALID_HANDLE_VALUE with the reason in
// `why` unless it is a plain disk file (`missing` when there is none).
HANDLE openRegularFile(const std::filesystem::path &file, DWORD access, std::string &why, bool &missing)
{
    HANDLE h = CreateFileW(file.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        why = windowsErrorText(error);
        return h;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        CloseHandle(h);
        why = "is not a regular file";
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

}  // namespace

std::string folderProblem(const std::filesystem::path &folder)
{
    const DWORD attributes = GetFileAttributesW(folder.wstring().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "does not exist"
                                                                              : windowsErrorText(error);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return "is a link";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return "is not a folder";
    return {};
}

FileText readRegularFile(const std::filesystem::path &file, std::size_t maxBytes)
{
    FileText result;
    const Handle open(openRegularFile(file, GENERIC_READ, result.why, result.missing));
    if (open.h == INVALID_HANDLE_VALUE)
        return result;
    std::string text(maxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(text.size() - got, 1 << 20));
        if (!ReadFile(open.h, text.data() + got, want, &n, nullptr)) {
            result.why = lastErrorText();
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes) {
        result.why = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    text.resize(got);
    result.text = std::move(text);
    return result;
}

std::string writeNewFile(const std::filesystem::path &file, const std::string &text)
{
    const Handle open(CreateFileW(file.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (open.h == INVALID_HANDLE_VALUE)
        return lastErrorText();
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD n = 0;
        if (!WriteFile(open.h, text.data() + done, static_cast<DWORD>(text.size() - done), &n, nullptr) || n == 0)
            return lastErrorText();
        done += n;
    }
    return {};
}

std::string makeFileIfMissing(const std::filesystem::path &file)
{
    HANDLE h = CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return {};
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
        return lastErrorText();
    std::string why;
    bool missing = false;
    const Handle existing(openRegularFile(file, 0, why, missing));
    return existing.h == INVALID_HANDLE_VALUE ? why : std::string();
}

std::shared_ptr<void> lockFileExclusively(const std::filesystem::path &file, std::string &why)
{
    bool missing = false;
    HANDLE h = openRegularFile(file, GENERIC_READ | GENERIC_WRITE, why, missing);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    OVERLAPPED whole{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        why = lastErrorText();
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

unsigned long processId()
{
    return GetCurrentProcessId();
}

bool moveFolderIntoPlace(const std::filesystem::path &from, const std::filesystem::path &to)
{
    // MoveFileExW does not replace a folder: an empty one in the way is removed first, and a
    // process that wins the race in between leaves this move refused.
    RemoveDirectoryW(to.wstring().c_str());
    return MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), 0) != 0;
}

}  // namespace pelkhid::sim

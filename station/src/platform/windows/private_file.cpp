// The private file checks on Windows. A folder under the user's profile (%LOCALAPPDATA%) is the
// user's alone by its inherited access list, as a 0700 folder is on POSIX; what is checked here is
// what a program could be tricked with: a folder or file that is a link (a reparse point), a
// folder that is a file and a file that is no regular file. A new file is made with CREATE_NEW
// (O_EXCL) and inherits its folder's access list; the file's identity is its volume's serial
// number and its file index.
#include "private_file.h"
#include "windows_support.h"

#include <windows.h>

namespace station {

namespace {

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Opens `file` itself, not what a link points to.
HANDLE openWithoutFollowing(const std::filesystem::path &file, DWORD disposition)
{
    return ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

std::string privateFolderProblem(const std::filesystem::path &folder, bool &missing)
{
    missing = false;
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        missing = isMissing(error);
        return missing ? "does not exist" : "cannot be examined: " + systemError(error);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return "is a link";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return "is not a folder";
    return {};
}

std::string makePrivateFolder(const std::filesystem::path &folder)
{
    bool missing = false;
    std::string problem = privateFolderProblem(folder, missing);
    if (!missing)
        return problem;
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        const std::filesystem::path parent = folder.parent_path();
        if (::GetFileAttributesW(parent.c_str()) == INVALID_FILE_ATTRIBUTES && isMissing(::GetLastError()))
            if (std::string made = makePrivateFolder(parent); !made.empty())
                return "cannot be made: " + parent.string() + " " + made;
    }
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return "cannot be made: " + systemError(::GetLastError());
    return privateFolderProblem(folder, missing);
}

PrivateFile checkPrivateFile(const std::filesystem::path &file, bool make)
{
    PrivateFile checked;
    HANDLE opened = openWithoutFollowing(file, OPEN_EXISTING);
    DWORD error = opened == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    if (opened == INVALID_HANDLE_VALUE && isMissing(error) && make) {
        opened = openWithoutFollowing(file, CREATE_NEW);
        error = opened == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
        checked.made = opened != INVALID_HANDLE_VALUE;
        // Another process made it in between: use that one, under the same checks.
        if (opened == INVALID_HANDLE_VALUE && error == ERROR_FILE_EXISTS) {
            opened = openWithoutFollowing(file, OPEN_EXISTING);
            error = opened == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
        }
    }
    if (opened == INVALID_HANDLE_VALUE) {
        checked.missing = isMissing(error);
        checked.problem =
            error == ERROR_ACCESS_DENIED && (::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? std::string("is not a regular file")
                : "cannot be opened: " + systemError(error);
        return checked;
    }
    const UniqueHandle open(opened);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(opened, &information)) {
        checked.problem = "cannot be examined: " + systemError(::GetLastError());
        return checked;
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        checked.problem = "is a link";
    else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || ::GetFileType(opened) != FILE_TYPE_DISK)
        checked.problem = "is not a regular file";
    checked.device = information.dwVolumeSerialNumber;
    checked.inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    return checked;
}

bool sameFile(const std::filesystem::path &file, const PrivateFile &checked)
{
    const UniqueHandle open(::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!open.valid() || !::GetFileInformationByHandle(open.get(), &information))
        return false;
    const std::uint64_t index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    return (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
           information.dwVolumeSerialNumber == checked.device && index == checked.inode;
}

}  // namespace station

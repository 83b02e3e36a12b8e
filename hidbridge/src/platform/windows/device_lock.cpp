// The device lock on Windows: one named section per device path ("Local\pelkhid-owner-<hash>"),
// made by the process that takes the device and held open until it lets go. The system removes
// the section when its last handle closes, so a program that ends, however it ends, leaves its
// board free. Making a section that already exists is refused atomically: that is the lock. The
// section holds the holder's record, its process id and program name, which the refused program
// reads to name it (as /proc/locks tells it on Linux).
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <mutex>

#include "platform/seams.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_text.h"

namespace pelkhid {
namespace {

// The record in the section: written by the holder right after it made the section.
struct HolderRecord {
    volatile LONG pid;  // 0 until the holder has written the record
    char program[260];  // UTF-8, ended by a zero
};

// The open section (and its view); closing both lets go of the device.
class HeldSection {
public:
    HeldSection(HANDLE section, HolderRecord *view) : section_(section), view_(view) {}
    ~HeldSection()
    {
        if (view_)
            ::UnmapViewOfFile(view_);
        ::CloseHandle(section_);
    }
    HeldSection(const HeldSection &) = delete;
    HeldSection &operator=(const HeldSection &) = delete;

private:
    HANDLE section_;
    HolderRecord *view_;
};

// The sections this process holds, by path, so that a second thread's open shares the first one's
// lock instead of being refused by its own process.
struct HeldLocks {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<const HeldSection>> byPath;
};

HeldLocks &heldLocks()
{
    static HeldLocks locks;
    return locks;
}

// The section's name for a path: the full path in lower case (Windows' file names ignore case), as
// a 64-bit FNV-1a hash, since a name may not hold backslashes and has a length limit.
std::wstring sectionName(const std::string &lockPath)
{
    const std::wstring given = wideOf(lockPath);
    std::array<wchar_t, 32768> full{};
    const DWORD length = ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    std::wstring path = length > 0 && length < full.size() ? std::wstring(full.data(), length) : given;
    std::uint64_t hash = 14695981039346656037ULL;
    for (const wchar_t c : path) {
        hash ^= static_cast<std::uint64_t>(std::towlower(c));
        hash *= 1099511628211ULL;
    }
    std::array<wchar_t, 64> name{};
    std::swprintf(name.data(), name.size(), L"Local\\pelkhid-owner-%016llx", static_cast<unsigned long long>(hash));
    return name.data();
}

// This program's file name ("vcxctl.exe").
std::string programName()
{
    std::array<wchar_t, MAX_PATH> path{};
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring name(path.data(), length);
    if (const std::size_t slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
        name.erase(0, slash + 1);
    return utf8Of(name);
}

// The holder that the existing section names; a pid of 0 while it has not written its record.
DeviceHolder holderIn(HANDLE section)
{
    DeviceHolder holder{"another program", 0};
    auto *view = static_cast<const HolderRecord *>(::MapViewOfFile(section, FILE_MAP_READ, 0, 0, sizeof(HolderRecord)));
    if (!view)
        return holder;
    const LONG pid = view->pid;
    if (pid != 0) {
        holder.pid = static_cast<int>(pid);
        std::string program(view->program, strnlen(view->program, sizeof view->program));
        if (!program.empty())
            holder.program = std::move(program);
    }
    ::UnmapViewOfFile(view);
    return holder;
}

}  // namespace

LockAttempt lockDevice(const std::string &lockPath, LockTarget target)
{
    if (lockPath.empty())
        return {};
    HeldLocks &held = heldLocks();
    std::lock_guard guard(held.mutex);
    if (auto shared = held.byPath[lockPath].lock())
        return {DeviceLock(shared), {}, {}};

    if (target == LockTarget::lockFile) {
        const DWORD attributes = ::GetFileAttributesW(wideOf(lockPath).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return {{}, {}, lastErrorText()};
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return {{}, {}, "the lock file " + lockPath + " is a link"};
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return {{}, {}, "the lock file " + lockPath + " is not a regular file"};
    }
    const std::wstring name = sectionName(lockPath);
    HANDLE section =
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HolderRecord), name.c_str());
    if (!section)
        return {{}, {}, lastErrorText()};
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        DeviceHolder holder = holderIn(section);
        ::CloseHandle(section);
        return {{}, holder, {}};
    }
    auto *view = static_cast<HolderRecord *>(::MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, sizeof(HolderRecord)));
    if (view) {
        const std::string program = programName();
        const std::size_t size = std::min(program.size(), sizeof view->program - 1);
        std::copy_n(program.data(), size, view->program);
        view->program[size] = '\0';
        // The pid last: a reader that sees it sees the name too.
        ::InterlockedExchange(&view->pid, static_cast<LONG>(::GetCurrentProcessId()));
    }
    auto file = std::make_shared<const HeldSection>(section, view);
    held.byPath[lockPath] = file;
    return {DeviceLock(file), {}, {}};
}

}  // namespace pelkhid

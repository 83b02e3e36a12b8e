/*
 * Turns a path into an open descriptor of a character device, or into an invalid descriptor with
 * an error text. The links are resolved first, the node's type is checked by name, and only then
 * is it opened and checked again through the descriptor. The first step that fails ends the work
 * with its own message.
 */
#include "platform/posix/character_device.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace station {

namespace {

// What a node that is no character device is, for the refusal.
const char *kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return "a regular file";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISBLK(mode))
        return "a block device";
    return "no device";
}

std::string notCharacterDevice(const std::string &path, const std::string &resolved, mode_t mode)
{
    std::string message = "the meter " + path;
    if (resolved != path)
        message += " (a link to " + resolved + ")";
    return message + " is not a character device: it is " + kindOf(mode);
}

}  // namespace

OpenedDevice openCharacterDevice(const std::string &path)
{
    // Given a null buffer, realpath allocates its result with malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return {UniqueDescriptor(), "cannot open the meter " + path + ": " + std::strerror(errno)};
    const std::string resolved = real.get();
    struct stat before {};
    if (::stat(resolved.c_str(), &before) != 0)
        return {UniqueDescriptor(), "cannot open the meter " + path + ": " + std::strerror(errno)};
    if (!S_ISCHR(before.st_mode))
        return {UniqueDescriptor(), notCharacterDevice(path, resolved, before.st_mode)};
    // The resolved path holds no links, so O_NOFOLLOW refuses only one put at its last step since.
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal of the process.
    UniqueDescriptor fd(::open(resolved.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return {UniqueDescriptor(), "cannot open the meter " + path + ": " + std::strerror(errno)};
    // The node may have been replaced between the look and the open: what counts is what is open.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return {UniqueDescriptor(), "cannot open the meter " + path + ": " + std::strerror(errno)};
    if (!S_ISCHR(opened.st_mode))
        return {UniqueDescriptor(), notCharacterDevice(path, resolved, opened.st_mode)};
    return {std::move(fd), {}};
}

}  // namespace station

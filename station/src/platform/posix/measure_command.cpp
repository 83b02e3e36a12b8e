// The measurement command on POSIX: /bin/sh -c in a process group of its own (posix_spawn), its
// output read through a pipe with poll, the group killed at the time-out.
#include "station/measure_command.h"

#include "station/reading.h"

#include <cstdio>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace station {

namespace {

using Clock = std::chrono::steady_clock;

// ---- The command --------------------------------------------------------------------------------

// A pipe whose ends close when it goes.
struct Pipe {
    std::array<int, 2> ends{-1, -1};
    ~Pipe()
    {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
    }
    void closeEnd(int which)
    {
        if (ends[which] >= 0)
            ::close(ends[which]);
        ends[which] = -1;
    }
};

std::string describeStatus(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// The child's status once it has exited; nothing while it runs.
std::optional<int> exited(pid_t child)
{
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {}
    if (got == child)
        return status;
    return std::nullopt;
}

// Ends the command and everything it started (its own process group), and reaps it.
void endGroup(pid_t child)
{
    ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 50));
}

// "0.5", "10", "1.25": the time-out in seconds as a user types it.
std::string secondsText(std::chrono::milliseconds timeout)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", static_cast<double>(timeout.count()) / 1000.0);
    return text.data();
}

bool enoughRead(const std::string &text)
{
    return text.find('\n') != std::string::npos || text.size() >= kMeasurementOutputMax;
}

// Appends what the pipe holds now, without waiting; false at its end.
bool readAvailable(int fd, std::string &text)
{
    std::array<char, 1024> buffer{};
    while (!enoughRead(text)) {
        const std::size_t room = std::min(buffer.size(), kMeasurementOutputMax - text.size());
        const ssize_t n = ::read(fd, buffer.data(), room);
        if (n > 0)
            text.append(buffer.data(), static_cast<std::size_t>(n));
        else if (n == 0)
            return false;
        else if (errno != EINTR)
            return true;  // EAGAIN: nothing more now
    }
    return true;
}

}  // namespace

Measurement measure(const std::string &command, int code, std::chrono::milliseconds timeout)
{
    ::setenv("VCX_CODE", std::to_string(code).c_str(), 1);
    Pipe output;
    if (::pipe(output.ends.data()) != 0)
        return {std::nullopt, std::string("cannot create a pipe: ") + std::strerror(errno)};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output.ends[0]);
    posix_spawn_file_actions_addclose(&actions, output.ends[1]);
    // A process group of its own, so that a command that does not answer ends with its children.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string shell = "/bin/sh", dashC = "-c", script = command;
    std::array<char *, 4> argv{shell.data(), dashC.data(), script.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return {std::nullopt, std::string("cannot run /bin/sh: ") + std::strerror(spawned)};
    output.closeEnd(1);
    ::fcntl(output.ends[0], F_SETFL, ::fcntl(output.ends[0], F_GETFL) | O_NONBLOCK);

    const Clock::time_point deadline = Clock::now() + timeout;
    const auto timedOut = [&] {
        endGroup(child);
        return Measurement{std::nullopt,
                           "the measurement command did not end within " + secondsText(timeout) + " s; it was stopped"};
    };

    // Read until a line, the size limit, the pipe's end, or the command's exit: a background child
    // that keeps the pipe open does not hold the tune.
    std::string text;
    std::optional<int> status;
    bool pipeOpen = true;
    while (pipeOpen && !enoughRead(text)) {
        pollfd watch{output.ends[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, millisecondsUntil(deadline));
        if (ready > 0)
            pipeOpen = readAvailable(output.ends[0], text);
        if ((status = exited(child))) {
            readAvailable(output.ends[0], text);
            break;
        }
        if (Clock::now() >= deadline)
            return timedOut();
    }
    const bool stoppedEarly = pipeOpen && !status;
    output.closeEnd(0);
    while (!status) {
        if (Clock::now() >= deadline)
            return timedOut();
        ::usleep(5000);
        status = exited(child);
    }
    // A command whose output was cut after its first line may die of the closed pipe.
    const bool closedPipe = stoppedEarly && ((WIFSIGNALED(*status) && WTERMSIG(*status) == SIGPIPE) ||
                                             (WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGPIPE));
    if (!closedPipe && (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0))
        return {std::nullopt, "the measurement command failed (" + describeStatus(*status) + ")"};
    return readingInVolts(text);
}

}  // namespace station

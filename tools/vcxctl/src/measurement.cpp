#include "measurement.h"

#include "numbers.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace vcxctl {

namespace {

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

}  // namespace

Measurement measure(const std::string &command, int code)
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
    std::string shell = "/bin/sh", dashC = "-c", script = command;
    std::array<char *, 4> argv{shell.data(), dashC.data(), script.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/bin/sh", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {std::nullopt, std::string("cannot run /bin/sh: ") + std::strerror(spawned)};
    output.closeEnd(1);

    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(output.ends[0], buffer.data(), buffer.size());
        if (n > 0)
            text.append(buffer.data(), static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {std::nullopt, "the measurement command failed (" + describeStatus(status) + ")"};
    const std::optional<double> volts = firstNumberIn(text);
    if (!volts)
        return {std::nullopt, "the measurement command printed no number"};
    return {volts, {}};
}

}  // namespace vcxctl

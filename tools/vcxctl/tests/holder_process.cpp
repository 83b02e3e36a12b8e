/*
 * Gives a test a second process that owns a simulated board, and a temporary lock folder found
 * through the environment. The child gets a copy of that environment when it is spawned, so the
 * folder must be set up first. Its one printed number, read through a pipe, holds the constructor
 * until the claim is decided.
 */
#include "holder_process.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace vcxctltest {

LockFolder::LockFolder()
{
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("vcxctl-locks-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    ::setenv("PELKHID_SIM_LOCKS", path_.c_str(), 1);
}

LockFolder::~LockFolder()
{
    ::unsetenv("PELKHID_SIM_LOCKS");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

HolderProcess::HolderProcess()
{
    // This process's environment (with the lock folder), one simulated board in the child only.
    std::vector<std::string> variables;
    // The "=" in the prefix keeps PELKHID_SIM_LOCKS, which the child needs.
    for (char **v = environ; *v != nullptr; ++v)
        if (std::string(*v).rfind("PELKHID_SIM=", 0) != 0)
            variables.emplace_back(*v);
    variables.emplace_back("PELKHID_SIM=1");
    // Points into the strings of `variables`, which must not change before the spawn.
    std::vector<char *> envp;
    for (std::string &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = BOARD_HOLDER_PATH;
    std::array<char *, 2> argv{program.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // With this process's write end closed, a child that dies silently gives end of file, not an
    // endless wait.
    if (FILE *said = ::fdopen(pipe[0], "r")) {
        if (pid_ > 0 && std::fscanf(said, "%d", &boardsOpened_) != 1)
            boardsOpened_ = -1;
        std::fclose(said);
    } else {
        ::close(pipe[0]);
    }
}

HolderProcess::~HolderProcess()
{
    kill();
}

void HolderProcess::kill()
{
    // Passing -1 on would signal every process this user may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace vcxctltest

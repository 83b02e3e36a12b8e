// The board_holder helper run as a process of its own on simulated boards, with a folder of
// board locks shared with the test.
#pragma once

#include <filesystem>
#include <sys/types.h>

namespace vcxctltest {

// A fresh folder for the simulated boards' locks, named in this process's PELKHID_SIM_LOCKS
// (so that the vcxctl runs and this process's own connects use it) while it lives.
class LockFolder {
public:
    LockFolder();
    ~LockFolder();
    LockFolder(const LockFolder &) = delete;
    LockFolder &operator=(const LockFolder &) = delete;

    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

// board_holder with PELKHID_SIM=1: started by the constructor, which waits until it has
// connected; killed (SIGKILL) by kill() or the destructor.
class HolderProcess {
public:
    HolderProcess();
    ~HolderProcess();
    HolderProcess(const HolderProcess &) = delete;
    HolderProcess &operator=(const HolderProcess &) = delete;

    pid_t pid() const { return pid_; }
    // The count its pelkHID_connect returned; -1 when it said nothing.
    int boardsOpened() const { return boardsOpened_; }
    // Kills it and waits until it has ended.
    void kill();

private:
    pid_t pid_ = -1;
    int boardsOpened_ = -1;
};

}  // namespace vcxctltest

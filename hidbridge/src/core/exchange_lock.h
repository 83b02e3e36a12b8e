// One exchange at a time with each board, across the threads of a process. Each thread has a
// handle of its own to a board it shares, and a reply read on one thread's handle would otherwise
// answer another thread's request. The lock is held from a request's write to its reply, never
// while a box is open: showMessage lets it go for the box and takes it back afterwards, so that a
// handler may call the library, and other threads may use the board, while the user answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace pelkhid {

class ExchangeLock {
public:
    // Takes the lock of open board hidNumber (none for a number that names no open board). A
    // thread that holds an exchange lock already takes none: the outer one covers it.
    explicit ExchangeLock(std::int64_t hidNumber);
    ~ExchangeLock();
    ExchangeLock(const ExchangeLock &) = delete;
    ExchangeLock &operator=(const ExchangeLock &) = delete;

private:
    std::shared_ptr<std::mutex> owner_;  // keeps the path's lock while this exchange holds it
    std::mutex *mutex_ = nullptr;
};

// The number of device paths whose lock is kept now (for tests: the lock of a path nobody
// exchanges with is let go when the next new path comes).
std::size_t exchangeLocksKept();

// Lets the calling thread's exchange lock go for its lifetime (while a box is open).
class ExchangeLockPause {
public:
    ExchangeLockPause();
    ~ExchangeLockPause();
    ExchangeLockPause(const ExchangeLockPause &) = delete;
    ExchangeLockPause &operator=(const ExchangeLockPause &) = delete;

private:
    std::mutex *mutex_ = nullptr;
};

}  // namespace pelkhid

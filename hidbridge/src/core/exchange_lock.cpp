#include "core/exchange_lock.h"

#include <map>
#include <memory>
#include <string>

#include "core/board_table.h"

namespace pelkhid {
namespace {

// The lock of each device path this process has exchanged with; kept for the process's life
// (a handful of paths).
std::mutex *lockOfPath(const std::string &path)
{
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::lock_guard lock(guard);
    std::unique_ptr<std::mutex> &m = locks[path];
    if (!m)
        m = std::make_unique<std::mutex>();
    return m.get();
}

thread_local std::mutex *heldByThisThread = nullptr;

}  // namespace

ExchangeLock::ExchangeLock(std::int64_t hidNumber)
{
    if (heldByThisThread != nullptr || !hidNumberInRange(hidNumber))
        return;
    const LibraryState &s = state();
    mutex_ = lockOfPath(s.boardPaths[static_cast<std::size_t>(hidNumber)]);
    mutex_->lock();
    heldByThisThread = mutex_;
}

ExchangeLock::~ExchangeLock()
{
    // A pause that could not take the lock back leaves nothing to let go.
    if (mutex_ != nullptr && heldByThisThread == mutex_) {
        heldByThisThread = nullptr;
        mutex_->unlock();
    }
}

ExchangeLockPause::ExchangeLockPause() : mutex_(heldByThisThread)
{
    if (mutex_ != nullptr) {
        heldByThisThread = nullptr;
        mutex_->unlock();
    }
}

ExchangeLockPause::~ExchangeLockPause()
{
    if (mutex_ != nullptr && heldByThisThread == nullptr) {
        mutex_->lock();
        heldByThisThread = mutex_;
    }
}

}  // namespace pelkhid

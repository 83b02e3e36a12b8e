#include "core/exchange_lock.h"

#include <map>
#include <memory>
#include <string>

#include "core/board_table.h"

namespace pelkhid {
namespace {

std::mutex guard;
// The lock of each device path that some thread is exchanging with. An entry nobody holds is
// dropped when the next new path comes, so the paths of boards that are gone do not pile up
// (a simulated board, a simulated-bench board or a macOS device gets a new path at every plug-in).
std::map<std::string, std::weak_ptr<std::mutex>> &locks()
{
    static std::map<std::string, std::weak_ptr<std::mutex>> byPath;
    return byPath;
}

std::shared_ptr<std::mutex> lockOfPath(const std::string &path)
{
    std::lock_guard lock(guard);
    std::map<std::string, std::weak_ptr<std::mutex>> &all = locks();
    if (const auto found = all.find(path); found != all.end())
        if (std::shared_ptr<std::mutex> held = found->second.lock())
            return held;
    std::erase_if(all, [](const auto &entry) { return entry.second.expired(); });
    auto made = std::make_shared<std::mutex>();
    all[path] = made;
    return made;
}

thread_local std::mutex *heldByThisThread = nullptr;

}  // namespace

std::size_t exchangeLocksKept()
{
    std::lock_guard lock(guard);
    return locks().size();
}

ExchangeLock::ExchangeLock(std::int64_t hidNumber)
{
    if (heldByThisThread != nullptr || !hidNumberInRange(hidNumber))
        return;
    const LibraryState &s = state();
    owner_ = lockOfPath(s.boardPaths[static_cast<std::size_t>(hidNumber)]);
    mutex_ = owner_.get();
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

/*
 * Hands each report to the single callback the host has installed. Installing replaces callback
 * and context together under a mutex, then sets or clears an atomic flag. Reporting tests that
 * flag first, copies the pair under the mutex and makes the call after letting it go.
 */
#include "core/exchange_observer.h"

#include "pelkhid.h"

#include <atomic>
#include <mutex>

namespace pelkhid {
namespace {

struct ObserverSlot {
    std::atomic<bool> set{false};  // the fast test: no lock while no observer is installed
    std::mutex mutex;
    pelkHID_ExchangeObserver observer = nullptr;
    void *context = nullptr;
};

ObserverSlot &slot()
{
    static ObserverSlot s;
    return s;
}

std::int32_t directionOf(TraceKind kind)
{
    switch (kind) {
    case TraceKind::requestWritten: return PELKHID_EXCHANGE_REQUEST;
    case TraceKind::requestFailed: return PELKHID_EXCHANGE_REQUEST_FAILED;
    case TraceKind::replyRead: return PELKHID_EXCHANGE_REPLY;
    }
    return PELKHID_EXCHANGE_REQUEST;
}

}  // namespace

void installExchangeObserver(pelkHID_ExchangeObserver observer, void *context)
{
    ObserverSlot &s = slot();
    std::lock_guard lock(s.mutex);
    s.observer = observer;
    s.context = observer != nullptr ? context : nullptr;
    s.set.store(observer != nullptr, std::memory_order_release);
}

void observeReport(int hidNumber, TraceKind kind, const Report &report)
{
    ObserverSlot &s = slot();
    if (!s.set.load(std::memory_order_acquire))
        return;
    pelkHID_ExchangeObserver observer = nullptr;
    void *context = nullptr;
    {
        // Both fields are copied under one lock, so a callback never gets another one's context.
        // The call comes after the unlock, so a callback may itself install or remove an observer
        // without deadlock.
        std::lock_guard lock(s.mutex);
        observer = s.observer;
        context = s.context;
    }
    // A removal can come between the flag test and the copy.
    if (observer != nullptr)
        observer(context, static_cast<std::int16_t>(hidNumber), directionOf(kind), report.data(),
                 static_cast<std::int32_t>(report.size()));
}

}  // namespace pelkhid

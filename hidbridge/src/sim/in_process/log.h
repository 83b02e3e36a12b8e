// A record the simulation keeps for tests (requests received, handle events): entries are
// numbered from 0 since the last clear, and only the latest `Capacity` are kept, so a long run
// (the program's demo mode, a soak) does not grow without bound.
#pragma once

#include <cstddef>
#include <deque>

namespace pelkhid::sim {

template <typename T, std::size_t Capacity>
class BoundedLog {
public:
    void push_back(const T &entry)
    {
        if (kept_.size() == Capacity) {
            kept_.pop_front();
            ++forgotten_;
        }
        kept_.push_back(entry);
    }

    void clear()
    {
        kept_.clear();
        forgotten_ = 0;
    }

    // Entries recorded since the last clear, the forgotten ones included.
    std::size_t size() const { return forgotten_ + kept_.size(); }

    // Entry `index`; null past the end or when it was forgotten.
    const T *find(std::size_t index) const
    {
        if (index < forgotten_ || index >= size())
            return nullptr;
        return &kept_[index - forgotten_];
    }

private:
    std::deque<T> kept_;
    std::size_t forgotten_ = 0;
};

}  // namespace pelkhid::sim

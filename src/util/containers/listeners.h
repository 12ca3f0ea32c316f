#pragma once

#include <deque>
#include <functional>

namespace quenley {

/// Procedures that are all called, in the order in which they were added, when their owner has news.
template <class... Args>
class TListeners
{
public:
    void AddEvent(std::function<void(Args...)> listener) { FListeners.push_back(std::move(listener)); }

    /// A listener that is added meanwhile is called too.
    void NotifyEvents(Args... arguments) const
    {
        for (std::size_t index = 0; index < FListeners.size(); ++index)
            FListeners[index](arguments...);
    }

private:
    std::deque<std::function<void(Args...)>> FListeners;
};

} // namespace quenley

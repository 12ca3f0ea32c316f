#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace quenley {

/// Handlers that take part in an operation, in the order they were added. Unlike a signal's
/// slots they may throw, which stops the operation and reaches its caller.
template <typename... Args>
class Hook
{
public:
    using Handler = std::function<void(Args...)>;

    /// For a handler that lives as long as the hook's owner.
    void add(Handler handler) { m_entries.push_back({std::move(handler), nullptr, false}); }

    /// The handler is dropped with `context`.
    void add(const QObject* context, Handler handler)
    {
        remove(nullptr);
        m_entries.push_back({std::move(handler), context, true});
    }

    void remove(const QObject* context)
    {
        std::erase_if(m_entries, [context](const Entry& entry) { return entry.bound && entry.context == context; });
    }

    bool isEmpty() const { return m_entries.empty(); }

    void operator()(Args... args) const
    {
        // A copy, because a handler may add or remove handlers.
        for (const Entry& entry : std::vector(m_entries)) {
            if (!entry.bound || entry.context)
                entry.handler(args...);
        }
    }

private:
    struct Entry
    {
        Handler handler;
        QPointer<const QObject> context;
        bool bound;
    };

    std::vector<Entry> m_entries;
};

} // namespace quenley

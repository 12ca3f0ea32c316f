#pragma once

#include <memory>
#include <utility>

namespace quenley {

[[noreturn]] void ThrowNotStarted();

/// Holds one of the objects that exist once, from the program's start to its stop.
/// Using it outside that time raises an error; code that may run then tests it first.
template <class T>
class TProcessObject
{
public:
    template <class Implementation = T, class... Arguments>
    Implementation& Create(Arguments&&... arguments)
    {
        Reset();
        auto object = std::make_shared<Implementation>(std::forward<Arguments>(arguments)...);
        FObject = object;
        return *object;
    }

    /// The object is out of reach from the moment its destruction begins.
    void Reset() { FObject.reset(); }

    explicit operator bool() const { return FObject != nullptr; }

    T* operator->() const { return &**this; }

    T& operator*() const
    {
        if (!FObject)
            ThrowNotStarted();
        return *FObject;
    }

private:
    // Shared only because that lets T be incomplete where the holder is declared.
    std::shared_ptr<T> FObject;
};

} // namespace quenley

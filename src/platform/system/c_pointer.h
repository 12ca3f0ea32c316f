#pragma once

#include <memory>

namespace quenley {

template <auto Free>
struct CallToFree
{
    template <class T>
    void operator()(T* pointer) const
    {
        Free(pointer);
    }
};

/// Owns something that a C library made and that its function `Free` releases.
template <class T, auto Free>
using CPointer = std::unique_ptr<T, CallToFree<Free>>;

} // namespace quenley

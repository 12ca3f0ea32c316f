#pragma once

#include "platform/system/memory.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace quenley {

/// Uninitialised room for plain values. Unlike a vector it grows through realloc, which moves a large block by
/// remapping its pages instead of copying them, and a large block is offered large pages.
template <typename T>
class GrowingArray
{
    static_assert(std::is_trivial_v<T>);

public:
    void reserve(size_t count)
    {
        if (count <= m_capacity)
            return;
        const size_t capacity = count + count / 2;
        void* const grown = std::realloc(m_items.get(), capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        static_cast<void>(m_items.release());
        m_items.reset(static_cast<T*>(grown));
        m_capacity = capacity;
        adviseLargePages(grown, capacity * sizeof(T));
    }

    T* data() const { return m_items.get(); }
    T& operator[](size_t index) const { return m_items.get()[index]; }

private:
    struct Free
    {
        void operator()(T* items) const { std::free(items); }
    };

    std::unique_ptr<T, Free> m_items;
    size_t m_capacity = 0;
};

} // namespace quenley

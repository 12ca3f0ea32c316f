#pragma once

#include <QtGlobal>

// What the address checker adds to the memory of a process, for the tests that measure how much the program holds.

namespace quenley::test {

#ifdef __SANITIZE_ADDRESS__
/// The address checker keeps freed memory from reuse, up to 256 MB unless told otherwise, to catch a later use of it: a
/// process under it grows by up to that much more than the program holds. Each piece of what is passed on a piece at a
/// time stays there a while: carrying a file of half a gigabyte raised the peak by 213 MB against 32 MB with the
/// checker keeping none, and preparing and merging three texts of 128 MB by 102 and 107 MB against 11 and 1 MB.
inline constexpr qint64 kMemoryTheCheckerKeeps = qint64(256) << 20;
#else
inline constexpr qint64 kMemoryTheCheckerKeeps = 0;
#endif

} // namespace quenley::test

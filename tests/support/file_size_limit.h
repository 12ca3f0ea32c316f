#pragma once

#include <sys/resource.h>

namespace quenley::test {

/// A full disk, as this process and the programs it starts see it: while this object lives, no file can grow beyond
/// `bytes`, and a write past it fails with "File too large" instead of ending the process.
///
/// Processes started before it, such as a test server, write as before.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace quenley::test

/*
 * Lowers the soft limit on file size and ignores its signal while an object lives, then restores
 * both.
 */
#include "support/file_size_limit.h"

#include <csignal>
#include <stdexcept>

namespace quenley::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // Ignored, the signal stays ignored in the children too.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as it was, because an unprivileged process could not raise it again
    // afterwards.
    const rlimit limit{.rlim_cur = bytes, .rlim_max = m_previous.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("The file size limit could not be set");
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

} // namespace quenley::test

/*
 * Carries messages between the host and the program: requests come in by standard input, answers
 * leave by a private copy of standard output. Waiting polls the input together with an event
 * counter, by which wake() interrupts it from another thread. A closed or broken pipe ends the
 * process.
 */
#include "platform/office/host/channel.h"

#include "platform/office/bridge/protocol.h"

#include <array>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace quenley::office {

namespace {

constexpr int kPipeSize = 1 << 20;
constexpr int kNoInput = -1;

} // namespace

Channel::Channel()
    : m_output(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)), m_wakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Only after the initialiser has copied the real output; the other way round, messages would
    // go to the standard error.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Painted tiles are large, and each filling of a small pipe costs two context switches.
    fcntl(m_output, F_SETPIPE_SZ, kPipeSize);
}

std::optional<QVariantList> Channel::receive(int timeoutMicroseconds)
{
    static std::array<char, kPipeSize> chunk;
    for (;;) {
        // One read may bring several messages, and poll() does not report those already buffered.
        if (auto request = takeMessage(m_received))
            return request;
        if (!waitForInput(STDIN_FILENO, timeoutMicroseconds))
            return std::nullopt;
        const ssize_t count = read(STDIN_FILENO, chunk.data(), chunk.size());
        if (count > 0)
            m_received.append(chunk.data(), count);
        else if (count == 0 || errno != EINTR)
            endHost();
    }
}

void Channel::pause(int timeoutMicroseconds)
{
    waitForInput(kNoInput, timeoutMicroseconds);
}

void Channel::send(const QVariantList& message)
{
    const QByteArray frame = packMessage(message);
    // Held for the whole frame, as write() may take only part of it and another thread's frame
    // could slip in between.
    const std::scoped_lock lock(m_sending);
    for (qsizetype sent = 0; sent < frame.size();) {
        const ssize_t count = write(m_output, frame.constData() + sent, frame.size() - sent);
        if (count >= 0)
            sent += count;
        else if (errno != EINTR)
            endHost();
    }
}

void Channel::wake()
{
    eventfd_write(m_wakeUp, 1);
}

void endHost()
{
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
    _exit(EXIT_SUCCESS);
}

bool Channel::waitForInput(int input, int timeoutMicroseconds)
{
    std::array<pollfd, 2> sources{{{input, POLLIN, 0}, {m_wakeUp, POLLIN, 0}}};
    // Rounded up to milliseconds: 1500 becomes 2, while 0 still returns at once.
    poll(sources.data(), sources.size(), timeoutMicroseconds < 0 ? -1 : (timeoutMicroseconds + 999) / 1000);
    if (eventfd_t count; sources[1].revents)
        eventfd_read(m_wakeUp, &count);
    // A hang-up counts as input too, so that receive() reads the end and stops the host.
    return sources[0].revents != 0;
}

} // namespace quenley::office

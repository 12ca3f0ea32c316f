#pragma once

#include <QVariant>

#include <mutex>
#include <optional>

namespace quenley::office {

/// The host's end of the conversation. It takes over the standard output, where the office might print, and ends the
/// process as soon as the program has gone.
class Channel
{
public:
    Channel();

    /// The next request, or nothing after the timeout (negative: none) or a wake-up.
    std::optional<QVariantList> receive(int timeoutMicroseconds);
    /// Waits like receive() but leaves the requests where they are.
    void pause(int timeoutMicroseconds);

    /// These two may be called from any thread.
    void send(const QVariantList& message);
    void wake();

private:
    bool waitForInput(int input, int timeoutMicroseconds);

    int m_output;
    int m_wakeUp;
    QByteArray m_received;
    std::mutex m_sending;
};

/// Ends the host at once: the office's own shutdown would take seconds, and the host works on copies only. Under the
/// sanitizers the leak checker looks at the host first, and a leak ends it with the checker's report and exit code.
[[noreturn]] void endHost();

} // namespace quenley::office

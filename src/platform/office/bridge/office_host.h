#pragma once

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

namespace quenley {

/// Where the help buttons of the office's own dialogs lead: the office's help is not installed, and its dialogs are
/// parts of the program's editors, whose help is the program's.
inline constexpr char kOfficeHelpRoot[] = "quenley-help:";

/// The child process that runs the office. Once it has crashed, or was ended for not answering, this object stays
/// stopped and running() gives a new one.
class OfficeHost : public QObject
{
    Q_OBJECT

public:
    /// The host that new documents open in, started when there is none.
    static std::shared_ptr<OfficeHost> running();
    /// A host of its own for the thread that starts it, apart from the one that documents open in; it works on that
    /// thread only.
    static std::shared_ptr<OfficeHost> startAnother();

    ~OfficeHost() override;

    /// Waits for the answer without processing events. Raises OfficeError, or OfficeStopped.
    QVariant call(const QString& operation, int document, const QVariantList& arguments);
    /// Does not wait and never raises.
    void post(const QString& operation, int document, const QVariantList& arguments);

    int newDocumentNumber() { return ++m_lastDocument; }
    /// A path that is not in use, in a folder of the user's own that goes with the host.
    QString newFilePath(const QString& extension);

    bool isStopped() const { return !m_stopReason.isEmpty(); }
    /// Also notices a crash that the event loop has not reported yet.
    bool checkRunning();
    qint64 processId() const { return m_process.processId(); }
    /// How long a call may take before the host counts as hung.
    void setPatience(std::chrono::milliseconds patience) { m_patience = patience; }

signals:
    // Both come from the event loop, never from inside a call.
    void notified(int document, int type, const QByteArray& payload);
    void stopped(const QString& reason);

private:
    OfficeHost();

    void writeProfile() const;
    void send(bool wantsReply, const QString& operation, int document, const QVariantList& arguments);
    void receive();
    void stop(const QString& reason);

    QTemporaryDir m_folder;
    QProcess m_process;
    QByteArray m_received;
    std::optional<QVariantList> m_answer;
    QString m_stopReason;
    std::chrono::milliseconds m_patience = std::chrono::minutes(3);
    int m_lastDocument = 0;
    int m_lastFile = 0;
};

} // namespace quenley

#pragma once

#include "platform/data/firebird/status.h"

#include <QVersionNumber>

#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quenley {
struct ConnectionOptions;
}

namespace quenley::firebird {

class Statement;

/// One life of a connection, from attaching until it is closed or lost. It keeps prepared statements for reuse.
class Attachment
{
public:
    enum class Mode { Open, Create };

    /// `forcedWrites`, when given, changes that setting of the database.
    Attachment(const ConnectionOptions& options, Mode mode, std::optional<bool> forcedWrites = {});
    ~Attachment();

    /// Throws the error of a lost connection once it is no longer alive.
    Firebird::IAttachment& handle() const;
    bool isAlive() const { return m_handle && !m_lost; }
    void markLost();
    void setLossHandler(std::function<void()> handler) { m_lossHandler = std::move(handler); }

    void close() noexcept;
    void drop();
    bool ping();
    QVersionNumber serverVersion();

    /// A prepared statement of that text that nobody is using, if there is one.
    std::unique_ptr<Statement> takeStatement(const QString& sql);
    void keepStatement(std::unique_ptr<Statement> statement);
    void releaseStatements();

    /// Keeps a request for events that the server has answered until the connection closes, when it is released just
    /// before the detach. Released while the connection is in use, the client library would have the server cancel
    /// another request of the connection that is still waiting.
    void keepAnswered(Ref<Firebird::IEvents> request) { m_answered.push_back(std::move(request)); }

    /// Whether the login draws keys through the database's NEXT_KEY, once a draw has told: it holds no right on the
    /// generators themselves.
    std::optional<bool> drawsKeysThroughFunction;

private:
    using Statements = std::list<std::unique_ptr<Statement>>;

    Ref<Firebird::IAttachment> m_handle;
    bool m_lost = false;
    std::function<void()> m_lossHandler;
    Statements m_idle; ///< the longest unused first
    std::unordered_map<QString, Statements::iterator> m_idleByText;
    std::vector<Ref<Firebird::IEvents>> m_answered;
};

} // namespace quenley::firebird

#include "platform/data/firebird/attachment.h"

#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/data/firebird/statement.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtEndian>

#include <ibase.h>

#include <csignal>

namespace quenley::firebird {
namespace {

constexpr size_t kIdleStatements = 256;
constexpr int kPageSize = 16384;
constexpr int kConnectSeconds = 15;

class ParameterBlock
{
public:
    void add(char tag, const QByteArray& bytes)
    {
        if (bytes.size() > 255)
            throw ValidationError(
                QCoreApplication::translate("Connection", "The user name, role or password is too long."), {});
        m_bytes.append(tag).append(static_cast<char>(bytes.size())).append(bytes);
    }

    void addText(char tag, const QString& text)
    {
        if (!text.isEmpty())
            add(tag, text.toUtf8());
    }

    void addNumber(char tag, qint32 number)
    {
        const qint32 bytes = qToLittleEndian(number);
        add(tag, QByteArray(reinterpret_cast<const char*>(&bytes), sizeof bytes));
    }

    unsigned size() const { return m_bytes.size(); }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(m_bytes.constData()); }

private:
    QByteArray m_bytes{1, isc_dpb_version1};
};

/// On its first use the client library takes over a signal that asks the process to end, and then shuts down only
/// itself: the program would live on without its database. This puts back what the signal did before.
class KeptSignal
{
public:
    explicit KeptSignal(int signal) : m_signal(signal) { sigaction(m_signal, nullptr, &m_action); }
    ~KeptSignal() { sigaction(m_signal, &m_action, nullptr); }
    Q_DISABLE_COPY_MOVE(KeptSignal)

private:
    int m_signal;
    struct sigaction m_action;
};

ParameterBlock parametersFor(const ConnectionOptions& options)
{
    ParameterBlock block;
    block.add(isc_dpb_utf8_filename, {});
    block.addText(isc_dpb_lc_ctype, "UTF8");
    block.addNumber(isc_dpb_sql_dialect, SQL_DIALECT_V6);
    block.addText(isc_dpb_user_name, options.user);
    block.addText(isc_dpb_password, options.password);
    block.addText(isc_dpb_sql_role_name, options.role);
    block.addNumber(isc_dpb_connect_timeout, kConnectSeconds);
    // Otherwise a file that cannot be opened is tried on a local server, whose error hides the real one.
    if (options.isEmbedded())
        block.addText(isc_dpb_config, "Providers = Engine12, Engine13");
    return block;
}

} // namespace

Attachment::Attachment(const ConnectionOptions& options, Mode mode, std::optional<bool> forcedWrites)
{
    const KeptSignal interruption(SIGINT);
    const KeptSignal termination(SIGTERM);
    Connection::prepareEnvironment();
    ParameterBlock block = parametersFor(options);
    if (forcedWrites)
        block.addNumber(isc_dpb_force_write, *forcedWrites);

    const Ref<Firebird::IProvider> provider(master().getDispatcher());
    const QByteArray name = options.connectionString().toUtf8();
    Status status;
    if (mode == Mode::Open) {
        m_handle.reset(provider->attachDatabase(&status, name, block.size(), block.data()));
        return;
    }
    block.addNumber(isc_dpb_page_size, kPageSize);
    block.addText(isc_dpb_set_db_charset, "UTF8");
    m_handle.reset(provider->createDatabase(&status, name, block.size(), block.data()));
}

Attachment::~Attachment()
{
    close();
}

Firebird::IAttachment& Attachment::handle() const
{
    if (!isAlive()) {
        throw DatabaseError(
            QCoreApplication::translate("Connection",
                                        "The connection to the database was lost, and with it the work not yet saved."),
            {.kind = DatabaseError::Kind::ConnectionLost, .codes = {isc_lost_db_connection}});
    }
    return *m_handle;
}

void Attachment::markLost()
{
    if (!std::exchange(m_lost, true) && m_lossHandler)
        m_lossHandler();
}

void Attachment::close() noexcept
{
    m_lossHandler = nullptr;
    releaseStatements();
    // Before the detach, not after it: detaching frees the client library's own record of the connection, and a
    // request still held then is let go by the library as the detach ends, reading that freed record, which ends the
    // program once its memory has gone back to the system. Nothing of the connection waits any more, for its
    // listeners stopped as it began to close, so no other request is cancelled.
    m_answered.clear();
    discard(m_handle, &Firebird::IAttachment::detach<Status>);
}

void Attachment::drop()
{
    handle();
    releaseStatements();
    m_answered.clear();
    Status status(this);
    consume(m_handle, &Firebird::IAttachment::dropDatabase<Status>, status);
}

bool Attachment::ping()
{
    try {
        Status status(this);
        handle().ping(&status);
    } catch (const DatabaseError&) {
        markLost();
    }
    return isAlive();
}

QVersionNumber Attachment::serverVersion()
{
    const unsigned char items[] = {isc_info_firebird_version, isc_info_end};
    unsigned char answer[1024] = {};
    Status status(this);
    handle().getInfo(&status, sizeof items, items, sizeof answer, answer);

    // After the item, its length and a count comes the first text with its own length: "LI-V3.0.11.33637 Firebird".
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(answer + 5), answer[4]);
    static const QRegularExpression number(R"(\d+(\.\d+)+)");
    return QVersionNumber::fromString(number.match(text).captured());
}

std::unique_ptr<Statement> Attachment::takeStatement(const QString& sql)
{
    const auto entry = m_idleByText.extract(sql);
    if (!entry)
        return nullptr;
    std::unique_ptr<Statement> statement = std::move(*entry.mapped());
    m_idle.erase(entry.mapped());
    return statement;
}

void Attachment::keepStatement(std::unique_ptr<Statement> statement)
{
    if (!isAlive() || statement->sql().isDefinition || m_idleByText.contains(statement->source()))
        return;
    if (m_idle.size() == kIdleStatements)
        takeStatement(m_idle.front()->source());
    const QString text = statement->source();
    m_idleByText[text] = m_idle.insert(m_idle.end(), std::move(statement));
}

void Attachment::releaseStatements()
{
    m_idleByText.clear();
    m_idle.clear();
}

} // namespace quenley::firebird

/*
 * Holds one database attachment, replaces it after a loss, and draws key values from generators.
 * open() and create() close the old attachment and hand the new one to adopt(), which stores the
 * options, installs the loss handler and announces it. Work that goes through attachment()
 * attaches again by the same route when the present one is dead, so opened() is emitted then too.
 */
#include "platform/data/connection.h"

#include "platform/data/errors.h"
#include "platform/data/firebird/attachment.h"

#include <QDir>
#include <QStandardPaths>

namespace quenley {

using firebird::Attachment;

QString ConnectionOptions::connectionString() const
{
    if (isEmbedded())
        return database;
    // An IPv6 address gets brackets to keep its colons apart from the one before the database:
    // "::1" with port 3051 and "sales" gives "[::1]/3051:sales".
    const QString address = host.contains(':') && !host.startsWith('[') ? '[' + host + ']' : host;
    return address + (port > 0 ? '/' + QString::number(port) : QString()) + ':' + database;
}

// Generators are read in a transaction that stays open: a read-only one costs the server nothing, and a commit for
// each new key would cost a write to disk.
Connection::Connection(QObject* parent)
    : QObject(parent),
      m_defaultTransaction(*this, Transaction::AutoCommit),
      m_generatorTransaction(*this, Transaction::ReadOnly)
{
}

Connection::Connection(const ConnectionOptions& options) : Connection()
{
    open(options);
}

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionOptions& options)
{
    close();
    // If attaching throws, adopt() is not reached: the connection stays closed, and m_options
    // keeps the former values.
    adopt(std::make_shared<Attachment>(options, Attachment::Mode::Open), options);
}

void Connection::create(const ConnectionOptions& options, bool forcedWrites)
{
    close();
    adopt(std::make_shared<Attachment>(options, Attachment::Mode::Create, forcedWrites), options);
}

void Connection::close()
{
    if (!m_attachment)
        return;
    // Receivers still find the attachment in place. The member is emptied before close() runs, so
    // anything called from there sees a closed connection.
    emit aboutToClose();
    std::exchange(m_attachment, nullptr)->close();
}

void Connection::reconnect()
{
    // A closed connection is opened with the last options. After a failed ping, attachment() makes
    // a new one only if isAlive() is then false.
    if (!m_attachment)
        open(m_options);
    else if (!m_attachment->ping())
        attachment();
}

void Connection::drop()
{
    // Throws when the connection is closed, and attaches again after a loss. The copy keeps the
    // attachment alive through the signal.
    const std::shared_ptr<Attachment> dropped = attachment();
    emit aboutToClose();
    dropped->drop();
    m_attachment.reset();
}

bool Connection::isOpen() const
{
    return m_attachment && m_attachment->isAlive();
}

bool Connection::ping()
{
    return m_attachment && m_attachment->ping();
}

QVersionNumber Connection::serverVersion()
{
    return attachment()->serverVersion();
}

void Connection::setForcedWrites(bool on)
{
    // A second attachment, made just to apply the setting and gone when the function returns; it
    // does not need this connection to be open.
    const Attachment changer(m_options, Attachment::Mode::Open, on);
}

// A database that keeps its generators from its logins hands keys out through its function NEXT_KEY (GENERATOR_NAME,
// STEP), which only moves forward: a login that may not use the generator itself draws through it, and the others,
// such as the administrator's, straight from the generator.
qint64 Connection::nextGeneratorValue(const QString& generator, int step)
{
    const auto direct = [&] {
        return m_generatorTransaction
            .scalar(SqlText::dynamic(QString("select gen_id(%1, %2) from RDB$DATABASE")
                                         .arg(sqlIdentifier(generator), QString::number(step))))
            .toInt64();
    };
    // The name is passed as data here, so it must be spelt as stored: "order_no", if
    // sqlIdentifier() leaves it as it is, is sent as "ORDER_NO".
    const auto throughFunction = [&] {
        // The server keeps a plain name as it reads one without quotes, in capitals.
        const QString stored = sqlIdentifier(generator) == generator ? generator.toUpper() : generator;
        return m_generatorTransaction
            .scalar(SqlText::dynamic("select NEXT_KEY(:GENERATOR_NAME, :STEP) from RDB$DATABASE"),
                    {{"GENERATOR_NAME", stored}, {"STEP", step}})
            .toInt64();
    };
    const auto draw = [&] {
        // Kept with the attachment, so the choice is made afresh after a new login. Empty means
        // not yet tried.
        std::optional<bool>& through = attachment()->drawsKeysThroughFunction;
        if (!through) {
            try {
                // The trial is itself a draw: its key is returned, as drawing again would skip
                // one.
                const qint64 key = direct();
                through = false;
                return key;
            } catch (const DatabaseError& error) {
                // Only a missing permission switches to the function; another error leaves the
                // choice open for the next call.
                if (error.kind() != DatabaseError::Kind::NoPermission)
                    throw;
                through = true;
            }
        }
        return *through ? throughFunction() : direct();
    };
    try {
        return draw();
    } catch (const DatabaseError& error) {
        if (error.kind() != DatabaseError::Kind::ConnectionLost)
            throw;
    }
    // One more try, for which attachment() attaches again; a second loss reaches the caller. If
    // the first draw had already moved the generator, a value is skipped but none is given twice.
    return draw();
}

void Connection::releaseStatements()
{
    // This transaction otherwise stays open between draws, so it is ended before the statements
    // are released.
    m_generatorTransaction.rollback();
    if (m_attachment)
        m_attachment->releaseStatements();
}

void Connection::prepareEnvironment()
{
    // A lock folder that is already set is left as it is.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Morvell/Quenley/locks";
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

// The reference is to the member, which changes with the next adopt() or close(); copy the pointer
// to hold on to one attachment, as drop() does.
const std::shared_ptr<Attachment>& Connection::attachment()
{
    if (!m_attachment)
        throw DataError(tr("The database is not open."));
    if (!m_attachment->isAlive())
        adopt(std::make_shared<Attachment>(m_options, Attachment::Mode::Open), m_options);
    return m_attachment;
}

void Connection::adopt(std::shared_ptr<Attachment> attachment, const ConnectionOptions& options)
{
    m_options = options;
    m_attachment = std::move(attachment);
    m_attachment->setLossHandler([this] {
        const auto reportIfStillLost = [this] {
            if (m_attachment && !m_attachment->isAlive())
                emit lost();
        };
        // Queued, so the signal comes after the failing call has returned, and the state is tested
        // only then: a loss already mended, or a connection closed meanwhile, emits nothing.
        QMetaObject::invokeMethod(this, reportIfStillLost, Qt::QueuedConnection);
    });
    emit opened();
}

} // namespace quenley

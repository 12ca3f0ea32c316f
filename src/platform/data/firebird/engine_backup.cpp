#include "platform/data/engine_backup.h"

#include "platform/data/errors.h"
#include "platform/data/firebird/status.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

namespace quenley {
namespace {

using firebird::master;
using firebird::Ref;
using firebird::Status;

struct Dispose
{
    void operator()(Firebird::IDisposable* object) const { object->dispose(); }
};

using Block = std::unique_ptr<Firebird::IXpbBuilder, Dispose>;

Block NewBlock(unsigned kind)
{
    Status status;
    return Block(master().getUtilInterface()->getXpbBuilder(&status, kind, nullptr, 0));
}

void AddText(Firebird::IXpbBuilder& block, unsigned char tag, const QString& text)
{
    Status status;
    block.insertString(&status, tag, text.toUtf8().constData());
}

/// Reads the next lines of the engine's log; false once the backup has ended, or, with `patience`, when the service
/// has given no line in that many seconds.
bool ReadLines(Firebird::IService& service, const std::function<void(const QString&)>& log, unsigned char patience = 0)
{
    const unsigned char wanted[] = {isc_info_svc_line};
    const unsigned char timeout[] = {isc_info_svc_timeout, 4, 0, patience, 0, 0, 0};
    unsigned char answer[16384];
    Status status;
    service.query(&status, patience ? sizeof timeout : 0, patience ? timeout : nullptr, sizeof wanted, wanted,
                  sizeof answer, answer);
    const unsigned char* at = answer;
    if (*at++ != isc_info_svc_line)
        return false;
    const auto length = static_cast<unsigned short>(isc_portable_integer(at, 2));
    at += 2;
    if (length == 0)
        return false;
    log(QString::fromUtf8(reinterpret_cast<const char*>(at), length));
    return true;
}

/// The engine may end its log before the backup has ended.
bool StillRunning(Firebird::IService& service)
{
    const unsigned char wanted[] = {isc_info_svc_running};
    unsigned char answer[16];
    Status status;
    service.query(&status, 0, nullptr, sizeof wanted, wanted, sizeof answer, answer);
    return answer[0] == isc_info_svc_running && isc_portable_integer(answer + 1, 4) != 0;
}

/// How long the server may take to read a database's header, which a sound one reads at once.
constexpr std::chrono::seconds kHeaderPatience(5);

} // namespace

void backUpWithOwnEngine(const ConnectionOptions& database, const QString& fileName, int options, bool verbose,
                         const std::function<void(const QString&)>& log)
{
    Connection::prepareEnvironment();
    const Block attach = NewBlock(Firebird::IXpbBuilder::SPB_ATTACH);
    AddText(*attach, isc_spb_user_name, database.user);
    if (!database.password.isEmpty())
        AddText(*attach, isc_spb_password, database.password);
    // As for the database itself: the engine of this process, never a server that happens to run here.
    AddText(*attach, isc_spb_config, "Providers = Engine12, Engine13");

    Status status;
    const Ref<Firebird::IProvider> provider(master().getDispatcher());
    Ref<Firebird::IService> service(provider->attachServiceManager(
        &status, "service_mgr", attach->getBufferLength(&status), attach->getBuffer(&status)));
    const auto detach = qScopeGuard([&] { firebird::discard(service, &Firebird::IService::detach<Status>); });

    const Block start = NewBlock(Firebird::IXpbBuilder::SPB_START);
    start->insertTag(&status, isc_action_svc_backup);
    AddText(*start, isc_spb_dbname, QFileInfo(database.database).absoluteFilePath());
    AddText(*start, isc_spb_bkp_file, QFileInfo(fileName).absoluteFilePath());
    start->insertInt(&status, isc_spb_options, options);
    if (verbose)
        start->insertTag(&status, isc_spb_verbose);
    service->start(&status, start->getBufferLength(&status), start->getBuffer(&status));
    while (ReadLines(*service, log) || StillRunning(*service)) {
    }
}

ServerDatabaseHeader readDatabaseHeader(const ConnectionOptions& database)
{
    if (database.isEmbedded())
        return {};
    try {
        Connection::prepareEnvironment();
        const Block attach = NewBlock(Firebird::IXpbBuilder::SPB_ATTACH);
        AddText(*attach, isc_spb_user_name, database.user);
        if (!database.password.isEmpty())
            AddText(*attach, isc_spb_password, database.password);
        ConnectionOptions manager = database;
        manager.database = "service_mgr";
        Status status;
        const Ref<Firebird::IProvider> provider(master().getDispatcher());
        Ref<Firebird::IService> service(
            provider->attachServiceManager(&status, manager.connectionString().toUtf8().constData(),
                                           attach->getBufferLength(&status), attach->getBuffer(&status)));
        const auto detach = qScopeGuard([&] { firebird::discard(service, &Firebird::IService::detach<Status>); });

        ServerDatabaseHeader header;
        enum class Part { Name, Fields, Texts } part = Part::Name;
        try {
            const Block start = NewBlock(Firebird::IXpbBuilder::SPB_START);
            start->insertTag(&status, isc_action_svc_db_stats);
            AddText(*start, isc_spb_dbname, database.database);
            start->insertInt(&status, isc_spb_options, isc_spb_sts_hdr_pages);
            service->start(&status, start->getBufferLength(&status), start->getBuffer(&status));
            // As the server's own statistics tool prints it: Database "/srv/firm.fdb" first, then the header's fields,
            // among them the attributes "full shutdown", "multi-user maintenance" or "single-user maintenance", then
            // the texts that the header holds, which may hold any line.
            static const QRegularExpression file(R"re(^\s*Database "(.+)"\s*$)re");
            static const QRegularExpression attributes(R"re(^\s*Attributes\s+(.*)$)re");
            static const QRegularExpression texts(R"re(^\s*Variable header data:)re");
            const auto read = [&](const QString& text) {
                for (const QString& line : text.split(u'\n')) {
                    if (part == Part::Name) {
                        if (const QRegularExpressionMatch match = file.match(line); match.hasMatch()) {
                            header.File = match.captured(1);
                            part = Part::Fields;
                        }
                    } else if (part == Part::Fields) {
                        if (texts.match(line).hasMatch()) {
                            part = Part::Texts;
                        } else if (const QRegularExpressionMatch match = attributes.match(line); match.hasMatch()) {
                            header.ShutFully = match.captured(1).contains("full shutdown");
                            header.ShutDown = header.ShutFully || match.captured(1).contains("maintenance");
                        }
                    }
                }
            };
            // A damaged header can keep the server's statistics reading for ever (a page size of 0 does): a header
            // that the server has not read whole in that time is none that it reads.
            const QDeadlineTimer deadline(kHeaderPatience);
            while (ReadLines(*service, read, 1) || StillRunning(*service)) {
                if (deadline.hasExpired())
                    return {.File = header.File, .NotADatabase = true};
            }
        } catch (const DatabaseError& error) {
            if (error.kind() == DatabaseError::Kind::ConnectionLost ||
                error.kind() == DatabaseError::Kind::LoginRefused)
                return {};
            // An error before the header's texts leaves the header unread: the server refused the file ("Can't open
            // database file /srv/firm.fdb", naming the file that an alias stands for), a file that its header names,
            // or what it found in place of a header. Its error may come before the header's first lines.
            if (part != Part::Texts) {
                static const QRegularExpression unopened(R"re(^Can't open database file (.+)$)re");
                const QRegularExpressionMatch match = unopened.match(error.message().trimmed());
                header = {.File = header.File,
                          .NotADatabase = true,
                          .Unopened = match.hasMatch() ? match.captured(1).trimmed() : QString()};
            }
        }
        return header;
    } catch (const Error&) {
        return {};
    }
}

} // namespace quenley

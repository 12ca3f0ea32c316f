/*
 * Turns the client library's error vectors into DatabaseError. The Status objects of a thread
 * share one status of the library; when a call leaves an error in it, raise() sorts the codes and
 * arguments into details, composes the message, clears the status and throws. The attachment and
 * statement given to a Status only add to that report.
 */
#include "platform/data/firebird/status.h"

#include "platform/data/errors.h"
#include "platform/data/firebird/attachment.h"

#include <ibase.h>

namespace quenley::firebird {
namespace {

using Kind = DatabaseError::Kind;

Firebird::IStatus* statusOfThisThread()
{
    // Never disposed of: static objects still close their connections after the thread's own are gone.
    thread_local Firebird::IStatus* const status = master().getStatus();
    return status;
}

Kind kindOf(qint64 code)
{
    switch (code) {
    case isc_except:
        return Kind::NamedException;
    case isc_unique_key_violation:
    case isc_no_dup:
        return Kind::UniqueViolation;
    case isc_foreign_key:
        return Kind::ForeignKeyViolation;
    case isc_no_priv:
    case isc_adm_task_denied:
        return Kind::NoPermission;
    case isc_deadlock:
    case isc_lock_conflict:
    case isc_lock_timeout:
    case isc_update_conflict:
    // A searched update or delete can lose the row it found to another's change of that very moment, between finding
    // and writing it; the statement's work is undone, as in the conflicts above.
    case isc_no_cur_rec:
        return Kind::LockConflict;
    case isc_login:
        return Kind::LoginRefused;
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_att_shutdown:
        return Kind::ConnectionLost;
    default:
        return Kind::Other;
    }
}

QString textAt(intptr_t pointer, qsizetype length = -1)
{
    // A length of -1 reads up to the terminating zero.
    return QString::fromUtf8(reinterpret_cast<const char*>(pointer), length);
}

DatabaseError::Details detailsOf(const intptr_t* errors)
{
    DatabaseError::Details details{.sqlCode = isc_sqlcode(errors)};
    // The vector is a run of tags with their values, ended by isc_arg_end. Most take two places,
    // but a counted string takes three: tag, length, pointer. A wrong step would read a value as a
    // tag.
    for (const intptr_t* item = errors; *item != isc_arg_end; item += *item == isc_arg_cstring ? 3 : 2) {
        if (*item == isc_arg_gds)
            details.codes.push_back(item[1]);
        else if (*item == isc_arg_string)
            details.arguments << textAt(item[1]);
        else if (*item == isc_arg_cstring)
            details.arguments << textAt(item[2], item[1]);
    }
    // The first code with a kind of its own decides. General codes that come before it give Other
    // and are passed over, so a general code followed by isc_unique_key_violation is a
    // UniqueViolation.
    for (const qint64 code : details.codes) {
        if (details.kind == Kind::Other)
            details.kind = kindOf(code);
    }
    // No code in kindOf() stands for a null in a required column; it is known by the text the
    // server puts in place of the value.
    if (details.kind == Kind::Other && details.arguments.contains("*** null ***"))
        details.kind = Kind::NullViolation;
    if (details.kind == Kind::NamedException) {
        // value() gives an empty string where an argument is absent.
        details.exceptionName = details.arguments.value(0);
        details.exceptionKey = details.arguments.value(1);
    }
    return details;
}

QString messageOf(const intptr_t* errors)
{
    QStringList lines;
    char line[2048];
    // Each call gives one line and moves the pointer on, until it returns 0. Only the local copy
    // of the pointer moves.
    while (fb_interpret(line, sizeof line, &errors) > 0)
        lines << QString::fromUtf8(line);
    return lines.join('\n');
}

} // namespace

Firebird::IMaster& master()
{
    return *Firebird::fb_get_master_interface();
}

// Both pointers are kept as they are, so the statement's text must outlive this object.
Status::Status(Attachment* attachment, const QString* statement)
    : BaseStatusWrapper(statusOfThisThread()), m_attachment(attachment), m_statement(statement)
{
}

void Status::raise()
{
    // Details and message are both drawn from the vector before init() empties it. The strings in
    // it are copied by then.
    DatabaseError::Details details = detailsOf(getErrors());
    const QString message = messageOf(getErrors());
    init();
    if (m_statement)
        details.statement = *m_statement;
    // Marked before the throw, so whoever catches the error already finds the attachment lost.
    if (m_attachment && details.kind == Kind::ConnectionLost)
        m_attachment->markLost();
    throw DatabaseError(message, std::move(details));
}

} // namespace quenley::firebird

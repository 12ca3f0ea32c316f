#include "core/errors/server_exceptions.h"

#include "platform/data/errors.h"
#include "platform/data/rows/row_writer.h"

#include <QRegularExpression>

#include <algorithm>

namespace quenley {
namespace {

QString NamedExceptionKey(const DatabaseError& error)
{
    QString key = error.exceptionKey().isEmpty() ? error.exceptionName() : error.exceptionKey();
    if (key.isEmpty())
        key = error.message();
    if (key.endsWith('.'))
        key.chop(1);
    return key;
}

/// The server keeps a record that other records name. Where the data set knows which of its records it was, the
/// message names it, as the program's own refusals name theirs.
QString InUseMessage(const DatabaseError& error)
{
    if (error.record().isEmpty())
        return FIBExceptionsList().GetException("RecordInUse");
    return TServerMessages::tr("The record is in use: \"%1\".").arg(error.record());
}

QString NamedExceptionMessage(const DatabaseError& error)
{
    const QString key = NamedExceptionKey(error);
    return key == "RecordInUse" ? InUseMessage(error) : FIBExceptionsList().GetException(key);
}

/// Another user's change of the same data came first, and this one was not stored.
QString ConflictMessage()
{
    return TServerMessages::tr("Another user changed the same data at the same moment, and your change was not "
                               "stored. Please try again.");
}

/// What the change names, a row of another table, was deleted by another user meanwhile or is no longer the user's to
/// see: as the foreign key refuses it or as a procedure that looks first does.
QString ReferenceGoneMessage()
{
    return TServerMessages::tr("What this change refers to has been deleted by another user, or is no longer "
                               "available to you. Nothing was stored.");
}

/// Another user's change came while these data were being read, and took away what the reading still needed.
QString ReadConflictMessage()
{
    return TServerMessages::tr("Another user changed these data while they were being read. Please try again.");
}

/// A text or data of a row that another user's commit replaced is lost only to a reader; a statement that writes
/// and met it was undone whole.
bool WasReading(const DatabaseError& error)
{
    static const QRegularExpression writes(R"(^\s*(insert|update|delete|merge|execute|upsert)\b)",
                                           QRegularExpression::CaseInsensitiveOption);
    return error.isBlobGone() && !writes.match(error.statement()).hasMatch();
}

/// A row that another user deleted meanwhile was named by this change (the first), or a row that another user made
/// refer to it meanwhile kept this delete from going through (the second).
bool IsForeignKeyViolation(const DatabaseError& error, TServerCode side)
{
    return error.code() == scForeignKeyViolation && std::ranges::count(error.codes(), qint64{side}) > 0;
}

} // namespace

TFIBExceptionsList& FIBExceptionsList()
{
    static TFIBExceptionsList registry;
    return registry;
}

void TServerMessages::RegisterCoreExceptions()
{
    const std::pair<const char*, QString> messages[] = {
        {"NoName", tr("No name entered.")},
        {"RecordInUse", tr("The record is in use.")},
        {"InvalidUserACLChange", tr("User permissions cannot be changed.")},
        {"IncorrectOperation", tr("Incorrect operation!")},
        {"KeyGivenOutAgain", tr("The database gave out again a key that a stored row has. Nothing was stored, and "
                                "the next try draws keys past it: please try again.")},
        {"NoDate", tr("No date entered.")},
        {"CounterOverflow", tr("Counter overflow.")},
        {"NoPermissions", tr("You don't have permission.")},
        {"NotAlowedToSetACLs", tr("You are not allowed to set permission in this audit.")},
        {"ThereAreFilesAttached", tr("This record contains attached files. It cannot be deleted.")},
        {"ContractorIsUsedInAudit", tr("The client is used in engagement")},
        {"ContractorIsUsedInTimesheet", tr("The client is used in timesheet")},
        {"AccountHasIdentifiedErrors", tr("The account has identified errors")},
        {"AccountHasTickmarkInLS", tr("The account has tickmarks in a lead schedule")},
        {"NotATeamMember", tr("The user is not a team member")},
        {"NotATeamLeader", tr("The user is not the team leader")},
        {"AuditIsCompleted", tr("The audit is completed.")},
        {"EmployeeIsUsedInAudit", tr("The employee is used in engagement")},
        {"EmployeeHasTimesheets", tr("The employee has timesheets")},
        {"EmployeeIsUsedInTasks", tr("The user is used in tasks")},
        {"EmployeeIsUsedInEvents", tr("The user is used in events")},
        {"EmployeeIsUsedInContractors", tr("The user is used in clients")},
        {"NotAllowedToRemoveUser", tr("You are not allowed to remove a database user. Only administrator can remove "
                                      "employees with access to the Database")},
        {"RootTBReportAlreadyExists", tr("Root TB Group already exists")},
        {"SectorIsUsedInAudit", tr("The engagement is classified under this sector, so it cannot be deleted.")},
        {"AuditTypeIsUsedInAudit", tr("The engagement is of this type, so it cannot be deleted.")},
        {"ChangedByAnotherUser", ConflictMessage()},
        {"ReferenceGone", ReferenceGoneMessage()},
        // The row that the change names is gone: told in the words of a data set that finds no row to update.
        {"RowGone", RowWriter::rowIsGone().message()},
        // What a copy or a change works on, such as a version to copy, was not found.
        {"NoData", RowWriter::rowIsGone().message()},
    };
    for (const auto& [key, message] : messages)
        FIBExceptionsList().RegisterException(key, message);
}

QString TServerMessages::GetTranslatedMessage(const DatabaseError& error)
{
    if (error.kind() == DatabaseError::Kind::NamedException)
        return NamedExceptionMessage(error);
    // The server's own words name transactions and tables, which tell the user nothing of what happened.
    if (error.kind() == DatabaseError::Kind::LockConflict)
        return WasReading(error) ? ReadConflictMessage() : ConflictMessage();

    switch (error.code()) {
    case scIOError:
        return tr("Error while trying to open database.\nCheck if database exists.");
    case scNoPrivilege:
        return tr("You don't have permission.");
    case scLogin:
        return tr("Wrong username or password.");
    case scUniqueKeyViolation:
        return tr("The field value is not unique.");
    case scForeignKeyViolation:
        if (IsForeignKeyViolation(error, scForeignKeyReferencesPresent))
            return InUseMessage(error);
        if (IsForeignKeyViolation(error, scForeignKeyTargetMissing))
            return ReferenceGoneMessage();
        return error.message();
    default:
        return error.message();
    }
}

bool TServerMessages::IsMeantForUser(const DatabaseError& error)
{
    switch (error.kind()) {
    case DatabaseError::Kind::NamedException:
        // A key that nobody wrote a message for tells the user as little as the server's own words.
        return FIBExceptionsList().IsRegistered(NamedExceptionKey(error));
    case DatabaseError::Kind::LockConflict:
        return true;
    default:
        return error.code() == scNoPrivilege || error.code() == scLogin || error.code() == scUniqueKeyViolation ||
               IsForeignKeyViolation(error, scForeignKeyReferencesPresent) ||
               IsForeignKeyViolation(error, scForeignKeyTargetMissing);
    }
}

} // namespace quenley

/*
 * Reads from the database which application and versions it belongs to, and writes such marks back
 * as an update proceeds. They live in CORE_PARAMETERS, and each Record function changes its row in
 * a transaction of its own, so a step already recorded stays when a later one fails. DB_VERSION,
 * VEL_VERSION and ACL_RENEWAL are written here and looked up again by TDatabaseState::Read, so
 * both ends have to change together.
 */
#include "core/updates/database_state.h"

#include "core/updates/update_package.h"
#include "platform/data/connection.h"
#include "util/procs/versions.h"

#include <QLocale>
#include <QRegularExpression>

namespace quenley {
namespace {

// Firebird lists views beside tables in RDB$RELATIONS, so one query finds either. Names created
// without quotes are stored in capitals, and the search has to use them.
const Sql kRelationExists{"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME"};
const Sql kSystemParams{"select PARAM_NAME, PARAM_VALUE from &source where PARAM_TYPE = 'SYSTEM'",
                        {{{"source", "CORE_PARAMETERS"}}, {{"source", "VIEW_CORE_PARAMETERS"}}}};
const Sql kDeleteParam{"delete from CORE_PARAMETERS where PARAM_TYPE = 'SYSTEM' and PARAM_NAME = :PARAM_NAME"};
const Sql kInstallerVersion{"select FILE_VERSION from CORE_UPDATES where FILE_NAME = :FILE_NAME"};
// Without a MATCHING clause Firebird looks for the row by the table's primary key, so that key
// decides whether a write replaces a row or adds one.
const Sql kWriteParam{"update or insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE)"
                      " values (:PARAM_TYPE, :PARAM_NAME, :PARAM_CAPTION, :PARAM_VALUE)"};

void WriteParam(Connection& connection, const QString& type, const QString& name, const QString& caption,
                const QString& value)
{
    Transaction(connection, Transaction::AutoCommit)
        .execute(kWriteParam,
                 {{"PARAM_TYPE", type}, {"PARAM_NAME", name}, {"PARAM_CAPTION", caption}, {"PARAM_VALUE", value}});
}

/// Written before an update's scripts and deleted once its permissions are renewed.
const QString kRenewalPending = "ACL_RENEWAL";

// Takes the first of the three signs in the default locale's short date format: "dd.MM.yyyy" gives
// a dot, and a format with none of them a slash.
QString DateSeparator()
{
    const auto separator = QRegularExpression("[./-]").match(QLocale().dateFormat(QLocale::ShortFormat));
    return separator.hasMatch() ? separator.captured() : "/";
}

} // namespace

TDatabaseState TDatabaseState::Read(Connection& connection)
{
    if (!connection.isOpen())
        throw Error(tr("No connection to database."));

    Transaction reading(connection, Transaction::ReadOnly);
    const auto exists = [&](const char* name) {
        return reading.scalar(kRelationExists, {{"NAME", name}}).toInt() == 1;
    };
    if (!exists("CORE_PARAMETERS"))
        throw Error(tr("Invalid database structure."));

    QHash<QString, QString> params;
    for (const Query& row : reading.query(kSystemParams.variant(exists("VIEW_CORE_PARAMETERS"))))
        params.insert(row["PARAM_NAME"].toString(), row["PARAM_VALUE"].toString());

    TDatabaseState state;
    state.Application = params.value("APPLICATION");
    state.Version = params.value("DB_VERSION", state.Version);
    state.FrameworkVersion = params.value("VEL_VERSION", state.FrameworkVersion);
    // Skipping empty parts matters when the row is missing: splitting an empty text would
    // otherwise give one empty module name, not an empty list.
    state.RenewalPending = params.value(kRenewalPending).split(',', Qt::SkipEmptyParts);
    if (exists("CORE_UPDATES"))
        state.InstallerVersion = reading.scalar(kInstallerVersion, {{"FILE_NAME", kProductModule}}).toString();
    return state;
}

bool TDatabaseState::IsSupported() const
{
    return VersionStartsWith(ApplicationVersionText(), Version);
}

bool TDatabaseState::IsNewerThanProgram() const
{
    return !IsSupported() && CompareVersionStrings(ApplicationVersionText(), Version) > 0;
}

void RecordModuleVersion(Connection& connection, const QString& module, const QString& version)
{
    const QString caption = module + " version";
    // The product and its sibling share the DB_VERSION row, so the later write wins. Other modules
    // go under the type MODULES, which the SYSTEM filter of Read leaves out.
    if (module == kFrameworkModule)
        WriteParam(connection, "SYSTEM", "VEL_VERSION", caption, version);
    else if (module == kProductModule || module == kSiblingModule)
        WriteParam(connection, "SYSTEM", "DB_VERSION", caption, version);
    else
        WriteParam(connection, "MODULES", module, caption, version);
}

void RecordUpdateDate(Connection& connection)
{
    const QString format = QStringList{"dd", "MM", "yyyy"}.join(DateSeparator());
    WriteParam(connection, "SYSTEM", "DB_UPDATED", "DB Update date", QDate::currentDate().toString(format));
}

void RecordRenewalPending(Connection& connection, const QStringList& modules)
{
    // Read splits the text at the same comma, so a module name must not contain one.
    WriteParam(connection, "SYSTEM", kRenewalPending, "Permissions to renew", modules.join(','));
}

void RecordRenewalDone(Connection& connection)
{
    Transaction(connection, Transaction::AutoCommit).execute(kDeleteParam, {{"PARAM_NAME", kRenewalPending}});
}

} // namespace quenley

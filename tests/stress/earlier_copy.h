#pragma once

#include "core/updates/offline_copy_schema.h"
#include "platform/data/connection.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "support/database/test_database.h"

#include <QFile>
#include <QStringList>

// An offline copy that a program of before its copy schema made, for the stress tests that bring one up while they
// kill the program or fill the disk.

namespace quenley::test {

/// What the copy's owner did on it before the program was updated, which must outlive any bring-up.
inline constexpr auto kWorkOnTheCopy = "QZ|Counted on site";

/// Takes the copy's database back to what an earlier program made: no record of prepared returns, none of the marking
/// of what they carried or of what a merge left out, no revision; and puts the owner's work in it.
inline void madeByAnEarlierProgram(Connection& copy)
{
    for (const char* statement :
         {"drop procedure CORE_OFFLINE_PREPARE_AUDIT", "drop procedure CORE_OFFLINE_TAKE_RECEIPT",
          "drop table CORE_OFFLINE_LEFT_CHANGES", "drop table CORE_OFFLINE_PREPARED_RETURNS",
          "delete from CORE_PARAMETERS where PARAM_NAME starting with 'OFFLINE_SCHEMA'",
          "insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('QZ', 'Counted on site')"}) {
        Transaction change(copy);
        change.executeVerbatim(statement);
        change.commit();
    }
}

/// Writes such a copy, closed, to `file`.
inline void writeAnEarlierCopy(const QString& file)
{
    const TestDatabase made;
    {
        Connection copy(made.options());
        madeByAnEarlierProgram(copy);
    }
    if (!QFile::copy(made.fileName(), file))
        throw Error("The copy cannot be written to " + file);
}

/// What a bring-up changes, and the work: "revision#objects of this build#work". Of a copy as the earlier program
/// left it, "none#0#" and the work; of one brought up whole, "2#2#" and the work.
inline QString stateOfTheCopy(Connection& copy)
{
    Transaction read(copy, Transaction::ReadOnly);
    const QString revision =
        read.scalar(SqlText::dynamic("select coalesce(max(PARAM_VALUE), 'none') from CORE_PARAMETERS "
                                     "where PARAM_TYPE = 'SYSTEM' and PARAM_NAME = 'OFFLINE_SCHEMA'"))
            .toString();
    const qint64 objects =
        read.scalar(SqlText::dynamic("select (select count(*) from RDB$PROCEDURES "
                                     "where RDB$PROCEDURE_NAME = 'CORE_OFFLINE_PREPARE_AUDIT') + "
                                     "(select count(*) from RDB$RELATIONS "
                                     "where RDB$RELATION_NAME = 'CORE_OFFLINE_PREPARED_RETURNS') from RDB$DATABASE"))
            .toInt64();
    const QString work =
        read.scalar(SqlText::dynamic("select list(COUNTRY_CODE || '|' || COUNTRY_NAME) from NOM_COUNTRIES "
                                     "where COUNTRY_CODE = 'QZ'"))
            .toString();
    return QStringList{revision, QString::number(objects), work}.join('#');
}

inline QString asTheEarlierProgramLeftIt()
{
    return QString("none#0#") + kWorkOnTheCopy;
}

inline QString broughtUpWhole()
{
    return QString("%1#2#").arg(TOfflineCopySchema::kRevision) + kWorkOnTheCopy;
}

} // namespace quenley::test

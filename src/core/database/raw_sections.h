#pragma once

#include "platform/data/value.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace quenley {

class Query;
class Sql;
class SqlText;
class Transaction;

/// One full section of an engagement's data: the suffix of its file, the engagement's rows (:AUDIT_ID), and the
/// statement that writes one of them back, its parameters named as the file's columns.
struct TRawSection
{
    const char* Suffix;
    const Sql& Rows;
    const Sql& Apply;
};

/// Writes the rows of the query as the raw-file section `fileName`, replacing the file only once it is whole.
void WriteRawSection(Query& rows, const QString& fileName);
void WriteRawSection(Transaction& read, const SqlText& sql, const Params& params, const QString& fileName);

/// Every row of the section, or none when there is no such file.
std::vector<Record> ReadRawSection(const QString& fileName);
/// Runs `apply` once for each row of the section, as it is read; nothing when there is no such file.
void ApplyRawSection(Transaction& write, const SqlText& apply, const QString& fileName);

/// Each section as `base` followed by its suffix, with the rows of the engagement.
void WriteRawSections(std::span<const TRawSection> sections, Transaction& read, const QString& base, qint64 auditID);
/// Applies the sections whose files are there, in the order given.
void ApplyRawSections(std::span<const TRawSection> sections, Transaction& write, const QString& base);

/// The rows of `table` that an offline copy deleted, by the columns `keys` of its primary key, as its change log holds
/// them: a key whose last logged insertion or deletion is a deletion, and that was there before the copy first touched
/// it (its first logged operation is no insertion). So a row that the copy made and deleted again is not named, and one
/// that it deleted, made again and deleted once more is. With an engagement, only keys whose AUDIT_ID is that
/// engagement's are named. The section has one integer column per key; it is read as the log's owner.
void WriteDeletedKeysSection(Transaction& read, const QString& table, const QStringList& keys, qint64 auditID,
                             const QString& fileName);

/// The key pairs of an offline return, which live as long as its transaction: `newID` is the server's key of the row
/// that the copy made under `oldID`.
void AddIdPair(Transaction& write, qint64 oldID, qint64 newID, const QString& object);
/// The server's key of the row the copy made under `oldID`; `oldID` for a row that was there before.
qint64 PairedID(Transaction& write, qint64 oldID, const QString& object);

} // namespace quenley

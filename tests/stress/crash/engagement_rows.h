#pragma once

#include "platform/data/connection.h"

#include <QStringList>

#include <map>
#include <vector>

// An engagement's rows in every table that has them, and its files, as text that two engagements can be compared by:
// a copy holds what its source holds.

namespace quenley::test::crash {

/// A table of an engagement's rows, with the columns that two engagements can be compared by.
struct EngagementTable
{
    QString name;
    /// Each as the select list gives it: a blob by its hash.
    QStringList columns;
};

/// Every table with an AUDIT_ID, but the engagements' own, with all its columns but those whose values a copy draws
/// anew: the engagement, attachment folders and discussion threads, a key that a generator draws, what refers to such
/// a key, and the stamps of who wrote the row and when.
std::vector<EngagementTable> engagementTables(Connection& connection);

/// The engagement's rows in each table that has some, sorted, one line each.
std::map<QString, QStringList> engagementRows(Connection& connection, const std::vector<EngagementTable>& tables,
                                              qint64 audit);

/// The files in the engagement's folders, by the paper that owns the folder (none for the engagement's own): name,
/// description, whether pinned, and the hash of the content.
QStringList engagementFiles(Connection& connection, qint64 audit);

/// The lines in which `copy` differs from `source`: "TABLE: -line" for one that only the source has, "+line" for one
/// that only the copy has.
QStringList differences(const std::map<QString, QStringList>& source, const std::map<QString, QStringList>& copy);

} // namespace quenley::test::crash

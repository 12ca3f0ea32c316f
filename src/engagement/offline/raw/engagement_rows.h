#pragma once

#include <QString>

namespace quenley {

class Transaction;

/// The engagement's own rows as raw files named `base` and on: the engagement ("-opt" its options), its currency
/// ("-currency"), its firm ("-org"), its team with their employees ("-team"), its client ("-client") and the client's
/// contact persons ("-cli-emp"). They are read as the member, so only an engagement on whose team he is gives rows;
/// every file is written, without rows where there is nothing.
void ExportEngagementDataToRawFile(Transaction& read, qint64 auditID, const QString& base);

/// "-keys": the server's highest folder key, which the copy's folder generator must pass before anything makes a
/// folder there. Written after every other file of the engagement, since others go on making folders meanwhile and
/// the package may hold any of them.
void WriteFolderKeys(Transaction& read, const QString& base);

/// On the offline copy, before the engagement's methodology copy: applies those files as the copy's owner, into the
/// engagement `auditID` whatever the files name. A row that is there already is updated, so that a second engagement
/// of the same client installs too. A key whose row does not travel (the client's office, parent, group, department
/// and account manager, the engagement's partner, manager and team leader when they are not on the team, the
/// calendar, the processes) is stored empty when the copy lacks the row; the links to another engagement, the audited
/// entity, its structure and the annual plan are always. Every member may edit the methodology copy there.
void ImportEngagementDataFromRawFile(Transaction& write, qint64 auditID, const QString& base);

} // namespace quenley

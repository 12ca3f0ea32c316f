#pragma once

#include <QString>

namespace quenley {

/// Makes `fileName` a new database that holds the sample firm, and writes beside it its methodology as a method
/// package that another database can import, SamplePackageOf(`fileName`), and its engagement's engagement file,
/// SampleEngagementFileOf(`fileName`). Throws, leaving none of them, when one of them exists already or the firm
/// cannot be written. The program must not be running. The firm's year of work is today's (`SampleYearsForToday`).
void WriteSampleFile(const QString& fileName);

/// The database's name with the extension of a method package: "Harlow.fdb" has "Harlow.brm".
QString SamplePackageOf(const QString& fileName);
/// The folder of the engagement file beside the database: "Harlow.fdb" has "Harlow engagement file".
QString SampleEngagementFileOf(const QString& fileName);

/// The sample firm's database in the user's data folder, written anew on every call so that each start finds the firm
/// as it was first written. Returns its name.
QString WriteSampleCopy();

} // namespace quenley

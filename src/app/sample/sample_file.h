#pragma once

#include <QString>

namespace quenley {

/// Makes `fileName` a new database that holds the sample firm. Throws, leaving no file, when it exists already or the
/// firm cannot be written. The program must not be running.
void WriteSampleFile(const QString& fileName);

/// The sample firm's database in the user's data folder, written anew on every call so that each start finds the firm
/// as it was first written. Returns its name.
QString WriteSampleCopy();

} // namespace quenley

#pragma once

#include <QString>

namespace quenley {

/// Compares dotted versions such as 2.5.4.10. Mind the sign: 1 when `a` is older, -1 when it is newer, 0 when they are
/// the same. A version is older than its own continuation.
int CompareVersionStrings(QStringView a, QStringView b);

/// Whether `prefix` is the version's first components: 2.5.4 starts 2.5.4.10 but not 2.5.40.
bool VersionStartsWith(QStringView prefix, QStringView version);

/// The program's version in full, such as 2.5.4.10.
QString FileVersionText();

/// Its major, minor and release numbers, with which the versions of databases are compared.
QString ApplicationVersionText();

/// "InternalVersion", "App ID", "Core ID" or "Lib ID", as the build gave it. Raises an error for another name.
QString VersionInfoField(const QString& name);

struct TApplicationVersion
{
    QString FullVersion;
    QString AppID;
    QString CoreID;
    QString LibID;
};

/// What an error report says about the program.
TApplicationVersion ApplicationVersionTuple();

} // namespace quenley

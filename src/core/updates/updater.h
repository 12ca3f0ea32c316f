#pragma once

#include <QString>

namespace quenley {

/// Decides whether the program may work with a database, and brings an older one up to date.
class IVelUpdater
{
public:
    virtual ~IVelUpdater() = default;

    /// Starts reading what the check needs and can read without the database, while the database is being attached.
    virtual void ReadAhead() {}

    /// False when the user cancelled; a refusal is an error. With `silent` nothing is asked.
    virtual bool CheckDatabase(bool silent) = 0;

    /// The range of database versions that can be updated; empty before the first check.
    virtual QString MinSupported() const = 0;
    virtual QString MaxSupported() const = 0;
};

} // namespace quenley

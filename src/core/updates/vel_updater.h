#pragma once

#include "core/updates/database_state.h"
#include "core/updates/update_package.h"
#include "core/updates/updater.h"
#include "platform/widgets/messages.h"

#include <future>

namespace quenley {

class IVelDBConnection;

class TVelUpdater : public IVelUpdater
{
    Q_DECLARE_TR_FUNCTIONS(TVelUpdater)

public:
    TVelUpdater(Connection& connection, const IVelDBConnection& description, QString packageFile = ShippedPackage());

    static QString ShippedPackage();

    /// Throws Abort once the user has been told that the database is newer, and when the user stops an update.
    /// Reads the update package on a thread of its own, which takes as long as unpacking it; the check waits for it,
    /// and raises its error.
    void ReadAhead() override;
    bool CheckDatabase(bool silent) override;
    QString MinSupported() const override { return FSupported.MinVersion; }
    QString MaxSupported() const override { return FSupported.MaxVersion; }

private:
    /// No and Cancel are the user's answers to an update of the product; Yes is every other outcome.
    Answer UpdateAsNeeded(const TUpdatePackage& package, const TDatabaseState& state, bool silent);
    void RenewPendingRights(const TUpdatePackage& package);

    Connection& FConnection;
    const IVelDBConnection& FDescription;
    QString FPackageFile;
    TModuleVersionPair FSupported;
    std::future<std::optional<TUpdatePackage>> FPackage;
};

} // namespace quenley

#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QVersionNumber>

namespace quenley {

/// The released versions of the program, as the download server lists them.
class TVelUpdateDM
{
    Q_DECLARE_TR_FUNCTIONS(TVelUpdateDM)

public:
    struct TRelease
    {
        QVersionNumber Version;
        QString ChangesURL;
    };

    void RefreshVersions();
    /// The newest one, if it is newer than the running program.
    std::optional<TRelease> CheckForAvailableVersion() const;
    bool Lists(const QVersionNumber& version) const { return FChangesURLs.contains(version); }

    /// Downloads a version's installer, checks its signature and starts it.
    static void Install(const QVersionNumber& version);

private:
    QMap<QVersionNumber, QString> FChangesURLs;
};

} // namespace quenley

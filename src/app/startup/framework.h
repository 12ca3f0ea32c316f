#pragma once

#include <QCoreApplication>

#include <functional>

namespace quenley {

/// Brings the framework and the audit application up and down. It knows no feature and no main window.
class TFramework
{
    Q_DECLARE_TR_FUNCTIONS(TFramework)

public:
    /// Names the application, gives it its looks, and registers the framework's own services. Only the first call
    /// in a process does anything; it comes before the features register theirs.
    static void Initialize();

    /// Both tell the user why they failed, and then return false.
    /// The services, the settings objects, the database list and the logon.
    static bool StartVel();
    /// The audit application object, and the user's settings.
    static bool StartAudit();

    /// Both cope with a start that did not get far.
    /// The windows and the features' module objects.
    static void StopAudit();
    /// Stores the settings and closes the database.
    static void StopVel();

    /// Puts a database file of this computer in the list of databases, unless it is there, as the one that the logon
    /// dialog offers first. Before StartVel, which then reads it.
    static void OfferAtLogon(const QString& name, const QString& fileName);

private:
    static bool Attempt(const QString& failure, const std::function<bool()>& step);
};

} // namespace quenley

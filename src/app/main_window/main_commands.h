#pragma once

#include "platform/widgets/actions/action.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace quenley {

class IAuditDataMethod;

/// The main window's commands, by name. A command whose feature has not registered its module stays hidden,
/// whatever the rules say.
class TMainCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMainCommands)

public:
    /// What a command does, and whether the feature that does it exists.
    struct TOperation
    {
        Handler Run;
        bool Available = true;
    };

    explicit TMainCommands(QWidget& window);

    Action& Add(const QString& name, const QString& caption, const QString& icon, const TOperation& operation,
                ActionOptions options = {});
    Action& operator[](const QString& name) const;

    void Enable(const QStringList& names, bool enabled);
    void Show(const QStringList& names, bool visible);
    /// Both of the above.
    void Offer(const QStringList& names, bool offered);

    /// The commands whose feature is not part of the program, by name. In the finished program it is empty.
    QStringList Unavailable() const;

private:
    void AddServiceCommands();
    void AddDashboardCommands();
    void AddHomeCommands();
    void AddPlanningCommands();
    void AddSettingsCommands();
    void AddMessagingCommands();
    void AddEngagementCommands();
    void AddRiskCommands();
    void AddReportCommands();
    void AddStatementCommands();

    QWidget& FWindow;
    QHash<QString, Action*> FActions;
    QSet<QString> FUnavailable;
};

/// Whether the user may at least read under the permission code.
bool Granted(const QString& permissionCode);

/// The engagement on which the user works. Without one it tells the user so and answers null.
IAuditDataMethod* RequireCurrentAudit();

} // namespace quenley

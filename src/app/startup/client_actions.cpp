/*
 * Puts two planning actions on the client toolbar, each of which opens a planning dialog for the
 * client it is called with.
 */
#include "app/startup/client_actions.h"

#include "core/modules/contractor_actions.h"
#include "core/modules/planning.h"

#include <QCoreApplication>

namespace quenley {
namespace {

struct TPlanningClientActions
{
    // Gives the free functions here a translation context of their own for `tr`.
    Q_DECLARE_TR_FUNCTIONS(TPlanningClientActions)
};

void AddOnToolbar(const QString& caption, const QString& icon,
                  void (IPlanningDialogs::*show)(std::optional<qint64> contractorID))
{
    // The planning module is looked up when the action runs, and only the member pointer is
    // captured.
    auto& action = CRMContractorActions().Add(
        caption, [show](qint64 contractorID) { std::invoke(show, AuditApp->Get<IPlanningDialogs>(), contractorID); });
    action.Icon = icon;
    action.ShowOnToolbar = true;
}

} // namespace

void AddPlanningClientActions()
{
    if (!HasModule<IPlanningDialogs>())
        return;
    AddOnToolbar(TPlanningClientActions::tr("Auditee structures"), "tree", &IPlanningDialogs::NomAuditeeStructures);
    AddOnToolbar(TPlanningClientActions::tr("Processes"), "workflow", &IPlanningDialogs::NomAuditeeProcesses);
}

} // namespace quenley

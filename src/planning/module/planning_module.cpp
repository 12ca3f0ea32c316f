/*
 * Opens planning windows through a table from window kind to opener, which the windows' own
 * libraries fill. An operation of IAuditPlanning turns into a lookup in that table, so the module
 * needs no link to the window classes. RegisterPlanningWindow must have run for a window before
 * its operation has an effect.
 */
#include "planning/module/planning_module.h"

#include <map>

namespace quenley {
namespace {

std::map<TPlanningWindow, TPlanningWindowOpener>& Windows()
{
    // Built on the first call, so a library may register its window before or after
    // RegisterPlanning runs.
    static std::map<TPlanningWindow, TPlanningWindowOpener> windows;
    return windows;
}

/// Keeps nothing of its own: each operation opens one window, which its library registered.
class TAuditPlanning : public IAuditPlanning
{
public:
    void EditAuditCoverage(qint64 assessmentID) override { Open(TPlanningWindow::AuditCoverage, assessmentID); }
    void EditRiskHoursVersions() override { Open(TPlanningWindow::RiskHoursVersions, 0); }
    bool EditRiskHoursTable(qint64 versionID) override { return Open(TPlanningWindow::RiskHoursTable, versionID); }
    void EditRiskAssessments() override { Open(TPlanningWindow::RiskAssessments, 0); }
    void EditRiskAssessment(qint64 assessmentID) override { Open(TPlanningWindow::RiskAssessment, assessmentID); }
    void EditYearPlans() override { Open(TPlanningWindow::YearPlans, 0); }
    void EditStrategicPlans() override { Open(TPlanningWindow::StrategicPlans, 0); }
    void EditYearPlan(qint64 planID) override { Open(TPlanningWindow::YearPlan, planID); }
    void EditStrategicPlan(qint64 strategicPlanID) override { Open(TPlanningWindow::StrategicPlan, strategicPlanID); }

    bool Offers(TPlanningWindow window) const override { return Windows().contains(window); }

private:
    static bool Open(TPlanningWindow window, qint64 key)
    {
        // An unregistered window gives false without a call; the void operations drop the answer.
        const auto found = Windows().find(window);
        return found != Windows().end() && found->second(key);
    }
};

} // namespace

void RegisterPlanning()
{
    RegisterModule<IAuditPlanning, TAuditPlanning>();
}

void RegisterPlanningWindow(TPlanningWindow window, TPlanningWindowOpener open)
{
    // A second opener for the same window replaces the first.
    Windows().insert_or_assign(window, std::move(open));
}

} // namespace quenley

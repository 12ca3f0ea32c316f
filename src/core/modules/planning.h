#pragma once

#include "core/modules/audit_app.h"

#include <QtGlobal>
#include <optional>

namespace quenley {

/// The windows of internal audit planning, each behind one operation of IAuditPlanning.
enum class TPlanningWindow {
    AuditCoverage,
    RiskHoursVersions,
    RiskHoursTable,
    RiskAssessments,
    RiskAssessment,
    YearPlans,
    StrategicPlans,
    YearPlan,
    StrategicPlan,
};

/// The plans of an internal audit department: the only way to its windows, for the main window and for the planning
/// windows themselves. The lists come to the front when open; the editors of one record are modal. The operations
/// check no permission: the database refuses what the user may not do.
class IAuditPlanning : public IModule
{
public:
    /// Which auditees each entity of the assessment covers.
    virtual void EditAuditCoverage(qint64 assessmentID) = 0;
    virtual void EditRiskHoursVersions() = 0;
    /// The ranges of one version; true when they were saved.
    virtual bool EditRiskHoursTable(qint64 versionID) = 0;
    virtual void EditRiskAssessments() = 0;
    virtual void EditRiskAssessment(qint64 assessmentID) = 0;
    virtual void EditYearPlans() = 0;
    virtual void EditStrategicPlans() = 0;
    virtual void EditYearPlan(qint64 planID) = 0;
    virtual void EditStrategicPlan(qint64 strategicPlanID) = 0;

    /// Whether the window is there: a command for one that is not stays hidden.
    virtual bool Offers(TPlanningWindow window) const = 0;
};

/// The firm's catalogue of risk factors, in versions of weighted areas and factors, on which the planning's risk
/// assessments are made.
class IRARisks : public IModule
{
public:
    /// "Risks".
    virtual QString GetName() const = 0;
    /// The editor of that version, modally; true when it was saved.
    virtual bool Edit(qint64 versionID) = 0;
    /// The same for a new version.
    virtual bool New() = 0;
    /// The list of versions; one that is open comes to the front.
    virtual void List() = 0;
};

/// The lists on which planning builds.
class IPlanningDialogs : public IModule
{
public:
    /// With a client these show only that client's rows, modally.
    virtual void NomAuditeeStructures(std::optional<qint64> contractorID) = 0;
    virtual void NomAuditeeProcesses(std::optional<qint64> contractorID) = 0;

    /// These are modal, and true when closed with OK.
    virtual bool NomAuditees(qint64 structureID) = 0;
    virtual bool NomAuditedEntities(qint64 universeID) = 0;
    virtual bool NomAuditeeProcessItems(qint64 processesID) = 0;

    virtual void NomAuditUniverses() = 0;
    virtual void NomRiskCategories() = 0;
    virtual void NomControlComponents() = 0;
};

} // namespace quenley

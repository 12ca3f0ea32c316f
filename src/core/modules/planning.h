#pragma once

#include "core/modules/audit_app.h"

#include <QtGlobal>
#include <optional>

namespace quenley {

/// The plans of an internal audit department.
class IAuditPlanning : public IModule
{
public:
    virtual void EditRiskHoursVersions() = 0;
    virtual void EditRiskAssessments() = 0;
    virtual void EditStrategicPlans() = 0;
    virtual void EditYearPlans() = 0;
};

/// The catalogue of risk factors.
class IRARisks : public IModule
{
public:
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

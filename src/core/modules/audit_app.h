#pragma once

#include "core/services/process_object.h"
#include "core/services/service_registry.h"

namespace quenley {

class IAuditDataMethods;
class IAuditPlanning;
class IAuditTimesheet;
class ICRMContractors;
class ICRMOrganisation;
class ICRMProducts;
class IFDocsOrders;
class IFDocsQuotes;
class IHREmployees;
class IHRJobPositions;
class IHRLeaveTypes;
class IHRWorkCalendar;
class INomCountries;
class INomCurrency;
class INomTags;
class INomTickmarks;
class IPMResources;
class IPMWorkflows;
class IRARisks;

/// Where the main window and the features reach each other's module objects. Each is made on its first request and
/// lives until the program stops. Asking for one that nobody has registered raises an error, so a command or page
/// that needs another feature shows only when HasModule says so.
class IAuditApp
{
public:
    template <class Interface>
    Interface& Get()
    {
        return FModules.Get<Interface>();
    }

    IAuditDataMethods& Audits() { return Get<IAuditDataMethods>(); }
    IAuditPlanning& Planning() { return Get<IAuditPlanning>(); }
    IAuditTimesheet& Timesheet() { return Get<IAuditTimesheet>(); }
    ICRMContractors& CRMContractors() { return Get<ICRMContractors>(); }
    ICRMOrganisation& CRMOrganisation() { return Get<ICRMOrganisation>(); }
    ICRMProducts& CRMProducts() { return Get<ICRMProducts>(); }
    IFDocsOrders& FDocsOrders() { return Get<IFDocsOrders>(); }
    IFDocsQuotes& FDocsQuotes() { return Get<IFDocsQuotes>(); }
    IHREmployees& HREmployees() { return Get<IHREmployees>(); }
    IHRJobPositions& HRJobPositions() { return Get<IHRJobPositions>(); }
    IHRLeaveTypes& HRLeaveTypes() { return Get<IHRLeaveTypes>(); }
    IHRWorkCalendar& HRWorkCalendar() { return Get<IHRWorkCalendar>(); }
    INomCountries& NomCountries() { return Get<INomCountries>(); }
    INomCurrency& NomCurrency() { return Get<INomCurrency>(); }
    INomTags& NomTags() { return Get<INomTags>(); }
    INomTickmarks& NomTickmarks() { return Get<INomTickmarks>(); }
    IPMResources& PMResources() { return Get<IPMResources>(); }
    IPMWorkflows& PMWorkflows() { return Get<IPMWorkflows>(); }
    IRARisks& RARisks() { return Get<IRARisks>(); }

    /// Releases the module objects, which may still reach those not yet released. None is made from then on.
    void ReleaseModules() { FModules.Release(); }

private:
    TServiceRegistry FModules;
};

inline TProcessObject<IAuditApp> AuditApp;

/// What a feature's Register function calls; its commands then appear in the main window.
template <class Interface, class Implementation>
void RegisterModule()
{
    TServiceRegistry::Register<Interface, Implementation>();
}

template <class Interface>
bool HasModule()
{
    return TServiceRegistry::Has<Interface>();
}

/// The base of the modules' interfaces.
class IModule
{
public:
    IModule() = default;
    IModule(const IModule&) = delete;
    IModule& operator=(const IModule&) = delete;
    virtual ~IModule() = default;
};

} // namespace quenley

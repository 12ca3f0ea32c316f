#pragma once

#include "core/modules/audit_app.h"

#include <QString>

namespace quenley {

/// The register of clients.
class ICRMContractors : public IModule
{
public:
    virtual void Show() = 0;
    virtual void ShowContractorDetails(qint64 contractorID) = 0;
    virtual void EditActivityTypes() = 0;
    virtual void EditMarketTypes() = 0;
    virtual void EditSectorsOfEconomy() = 0;
    virtual void EditOwnershipTypes() = 0;
    virtual void EditOfficeTypes() = 0;
    /// The telephone number that the user picks; empty when none.
    virtual QString SelectPhoneFromAddressBook() = 0;
};

} // namespace quenley

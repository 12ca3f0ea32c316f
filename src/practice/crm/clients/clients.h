#pragma once

#include "platform/reflect/reflect.h"

namespace quenley {

/// The user's preferences of the client windows.
struct TCRMContractorsProperties : reflect::Object
{
    /// A double click on a client in the list opens its details.
    bool DblClickToDetails = true;
    /// A client just added opens in its details.
    bool OpenDetailsAfterCreate = true;

    void Assign(const TCRMContractorsProperties& other)
    {
        DblClickToDetails = other.DblClickToDetails;
        OpenDetailsAfterCreate = other.OpenDetailsAfterCreate;
    }
    void describe(reflect::Properties& p) override;
};

TCRMContractorsProperties& CRMContractorProperties();

void RegisterClients();

} // namespace quenley

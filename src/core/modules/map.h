#pragma once

#include "core/modules/audit_app.h"

#include <QString>

namespace quenley {

struct TGPSCoordinates
{
    double Lon = 0;
    double Lat = 0;
};

struct TMapAddress
{
    QString Country;
    QString State;
    QString City;
    QString PostalCode;
    QString AddressLine;
};

/// The map window. Both operations are modal.
class ICoreMap : public IModule
{
public:
    /// Lets the user move the point, with the address as the text to search for. False when the user cancels.
    virtual bool UpdateLocation(const TMapAddress& address, TGPSCoordinates& coordinates) = 0;
    virtual void ShowMap(const TGPSCoordinates& coordinates) = 0;
};

} // namespace quenley

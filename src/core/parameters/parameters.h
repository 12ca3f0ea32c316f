#pragma once

#include "core/parameters/parameter_sets.h"

namespace quenley {

/// The database's named parameters, as they were last loaded.
class IVelParameters
{
public:
    virtual ~IVelParameters() = default;

    virtual TVelSystemParams& GetSystemParams() = 0;
    virtual TVelCustomParams& GetCustomParams() = 0;
    virtual TVelOrganisationParams& GetOrganisationParams() = 0;

    virtual void Load() = 0;
    /// The custom and the organisation's parameters; never the system's.
    virtual void Save() = 0;
};

class TVelParameters : public IVelParameters
{
public:
    explicit TVelParameters(Connection& connection);

    TVelSystemParams& GetSystemParams() override { return FSystemParams; }
    TVelCustomParams& GetCustomParams() override { return FCustomParams; }
    TVelOrganisationParams& GetOrganisationParams() override { return FOrganisationParams; }

    void Load() override;
    void Save() override;

private:
    Connection& FConnection;
    TVelSystemParams FSystemParams;
    TVelCustomParams FCustomParams;
    TVelOrganisationParams FOrganisationParams;
};

} // namespace quenley

#pragma once

namespace quenley {

class IVelCustomParams;
class IVelOrganisationParams;
class IVelSystemParams;

/// The database's named parameters, as they were last loaded.
class IVelParameters
{
public:
    virtual ~IVelParameters() = default;

    virtual IVelSystemParams& GetSystemParams() = 0;
    virtual IVelCustomParams& GetCustomParams() = 0;
    virtual IVelOrganisationParams& GetOrganisationParams() = 0;

    virtual void Load() = 0;
    /// The custom and the organisation's parameters; never the system's.
    virtual void Save() = 0;
};

} // namespace quenley

#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// The list of currencies.
class INomCurrency : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The tags that records can carry.
class INomTags : public IModule
{
public:
    virtual void Edit() = 0;
};

/// Countries with their regions, municipalities and settlements.
class INomCountries : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The firm's tickmark symbols.
class INomTickmarks : public IModule
{
public:
    virtual void Edit() = 0;
};

} // namespace quenley
